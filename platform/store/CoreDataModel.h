#pragma once

namespace store {

struct Model;

// The app's store model, "CoreData": deals, shops, the user's favourite deals and shops, the
// key-value configuration table and two history entities the app declares but never uses.
Model const& coreDataModel();

} // namespace store
