#pragma once

namespace base {

class KeyedArchiver;
class KeyedUnarchiver;

// What a record implements to be archived by hand. A record that declares a property table
// and doesn't implement Coding is archived property by property. A subclass's encode/decode
// call its parent's first.
class Coding {
public:
    virtual ~Coding() = default;
    virtual void encode(KeyedArchiver& archiver) const = 0;
    virtual void decode(KeyedUnarchiver& unarchiver) = 0;
};

} // namespace base
