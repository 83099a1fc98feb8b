// What codecs read from and copy with.
#pragma once

#include "engine/base/enum.h"
#include "engine/data/fields.h"

#include <optional>

namespace Engine {

// Ties a hand-written asset to its surroundings. Saves and wire records are read without one.
class Linker {
public:
    using Accepts = bool (*)(Object& candidate);
    using Assign = std::function<void(Object& target)>;

    virtual ~Linker() = default;
    // "#Name" is a node nearby and "@Path" another file. `assign` runs once all nodes exist, with
    // the first object there that `accepts` takes.
    virtual void Link(const Reader& reference, Accepts accepts, Assign assign) = 0;
    // "@Path" built only when the returned function is first called, which gives the first object
    // there that `accepts` takes, or throws as a failed `Link` would.
    virtual std::function<Object*()> LinkWhenUsed(const Reader& reference, Accepts accepts) = 0;
    virtual Shared<Described> LoadAsset(const std::string& path) = 0;
    // Has `OnLoaded` called when the references are resolved.
    virtual void NotifyLoaded(Shared<Described> object) = 0;
    // A sprite, sound or text that the asset names, for the content build to check.
    virtual void Mention(std::string_view kind, const std::string& name, const Reader& where) = 0;
};

using DescribeFunction = void (*)(void* record, Fields& fields);

// One JSON value, and the path by which it was reached.
class Reader {
public:
    // With a linker, reading is strict: unknown keys and missing required fields fail.
    explicit Reader(const Json& value, Linker* linker = nullptr, std::string_view origin = {});
    // A file that the game saved. Missing keys keep their defaults and unknown ones are skipped,
    // as a file of another version lacks or adds some; but an object that holds more keys unknown
    // to its record than keys of it is another kind of file in its place, and fails.
    static Reader OfSavedFile(const Json& value);

    const Json& Value() const { return _value; }
    Linker* GetLinker() const { return _linker; }
    // Fails outside a hand-written asset.
    Linker& RequireLinker() const;
    std::string Path() const;
    // Throws a FormatError that names the path.
    [[noreturn]] void Fail(std::string_view problem) const;

    // The results point back at this reader.
    Reader Child(std::string_view key, const Json& value) const;
    Reader Item(int index) const;

    // Each fails for a value of another type.
    bool Bool() const;
    std::int64_t Integer(std::int64_t min, std::int64_t max) const;
    double Number() const;
    const std::string& String() const;
    int Enum(const EnumTable& table) const;
    int ItemCount() const;
    const Json::Members& Members() const;
    void Record(void* record, DescribeFunction describe) const;

    // The object named by "@Path" or by a "Class" key; empty when the value is neither.
    Shared<Described> NamedObject() const;

private:
    const Json& _value;
    Linker* _linker;
    const Reader* _parent = nullptr;
    std::string_view _key;
    int _index = -1;
    bool _isSavedFile = false;
};

void WriteRecord(const void* record, DescribeFunction describe, JsonWriter& writer);

// Copies described fields. This one copies shared records too; the one that clones nodes shares
// them, and points references within the original at the same place within the clone.
class Copier {
public:
    virtual ~Copier() = default;
    virtual bool CopiesSharedRecords() const { return true; }
    virtual Object* Remap(Object* original) const { return original; }

    void Record(void* to, const void* from, DescribeFunction describe) const;
    // A copy of an object of a listed class; empty for any other.
    Shared<Described> ListedObject(const Described& original) const;
};

} // namespace Engine
