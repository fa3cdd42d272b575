#pragma once

#include "platform/base/Forward.h"

#include <functional>
#include <memory>
#include <optional>

namespace base {

// Plain JSON for any Value, so that files can keep what JSON itself can't hold. Data, dates,
// non-finite doubles, nil and records become one-key tags:
//   {"$data": "<base64>"}  {"$date": seconds}  {"$double": "nan" | "inf" | "-inf"}  {"$nil": true}
//   {"$class": "Name", "$fields": {...}}
// A dictionary with any key beginning "$" is wrapped as {"$dict": {...}}, so a plain dictionary
// is never taken for a tag.
namespace taggedJson {

// Encodes a record as its tag; no value turns the record into nil at its place.
using ObjectEncoder = std::function<std::optional<Value>(std::shared_ptr<Object> const&)>;
// Recreates a record from its tag ({"$class", "$fields"}); nil when it can't.
using ObjectDecoder = std::function<Value(Dictionary const& tag)>;

// No value when the Value holds an object and no encoder was given.
std::optional<Value> encode(Value const& value, ObjectEncoder const& encodeObject = {});
// Unknown tags and records without a decoder become nil.
Value decode(Value const& json, ObjectDecoder const& decodeObject = {});

} // namespace taggedJson

} // namespace base
