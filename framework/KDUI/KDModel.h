#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>

namespace kd {

struct KDErrorDescription;
class KDModel;

// A list model's listener. Both operations are optional; the models report through the callbacks
// of loadItems instead, so nothing sends them today.
class KDModelDelegate {
public:
    virtual ~KDModelDelegate() = default;
    virtual void kdModelDidLoad(KDModel&) { }
    virtual void kdModelLoadError(KDModel&, KDErrorDescription const&) { }
};

// The model of one list screen: the rows loaded so far, in display order, and the paging state
// the list controllers move while pages are requested (page 1 on a pull-to-refresh, one more
// for the next page while hasNext, back by one, to 1 at least, when a next page fails). It loads
// nothing itself: each concrete model overrides loadItems with its request and, on success,
// clears items when pageNumber is 1, appends otherwise, sets hasNext and calls the completion;
// on failure it calls the failure callback. Owned by its screen; the delegate is weak. Main
// thread only.
class KDModel : public base::Object {
    BASE_CLASS(KDModel)
public:
    using Completion = std::function<void(base::Value const& result)>;
    using Failure = std::function<void(KDErrorDescription const& error)>;

    KDModel();

    template<typename T = KDModel>
    static std::shared_ptr<T> make()
    {
        auto model = std::make_shared<T>();
        model->init();
        return model;
    }
    static std::shared_ptr<KDModel> create() { return make<KDModel>(); }
    // Subclasses add their own services here, after the base's.
    virtual void init() { }

    // The base does nothing and calls neither callback.
    virtual void loadItems(base::Value const& params, Completion completion, Failure failure);

    base::Array& items() { return m_items; }
    base::Array const& items() const { return m_items; }
    void setItems(base::Array items) { m_items = std::move(items); }
    std::shared_ptr<KDModelDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KDModelDelegate> delegate) { m_delegate = std::move(delegate); }
    int pageSize() const { return m_pageSize; }
    void setPageSize(int size) { m_pageSize = size; }
    int pageNumber() const { return m_pageNumber; }
    void setPageNumber(int number) { m_pageNumber = number; }
    bool hasNext() const { return m_hasNext; }
    void setHasNext(bool hasNext) { m_hasNext = hasNext; }
    bool loading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }

    // A sizing hint for items only: the list grows without limit.
    static constexpr std::size_t initialCapacity = 200;

private:
    base::Array m_items;
    std::weak_ptr<KDModelDelegate> m_delegate;
    int m_pageSize = 20;
    int m_pageNumber = 1;
    bool m_hasNext = false;
    bool m_loading = false;
};

} // namespace kd
