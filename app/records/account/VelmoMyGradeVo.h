#pragma once

#include "platform/base/KeyedArchiver.h"
#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <cstdint>
#include <string>

namespace app {

// The signed-in user's membership grade, kept and archived by the app state; a fresh record
// replaces it at every sign-in and sign-out and the grade reply fills it.
struct VelmoMyGradeVo : base::Object {
    BASE_CLASS(VelmoMyGradeVo)
public:
    std::int32_t grade = 0;
    std::int32_t price = 0;

    // The key of a deal's per-grade points table for this grade: "z" and grade - 1 from grade 1
    // on, else the grade itself (grades 0 and 1 both read "z0").
    std::string getGradeKey() const;
};

BASE_PROPERTIES(VelmoMyGradeVo, base::Object, grade, price);

} // namespace app
