#include "engine/data/reader.h"

#include "engine/base/process.h"
#include "engine/base/text.h"
#include "engine/data/class_table.h"

#include <cmath>

namespace Engine {

namespace {

constexpr std::string_view ClassKey = "Class";

void DescribeObject(void* object, Fields& fields) {
    static_cast<Described*>(object)->Describe(fields);
}

class FieldReader final : public Fields {
public:
    explicit FieldReader(const Reader& reader)
        : _reader(reader), _members(reader.Members().Std()), _isRead(_members.size()) {}

    bool IsFilling() const override { return true; }

    void RefuseUnreadKeys() const {
        for (std::size_t i = 0; i < _members.size(); ++i) {
            if (_isRead[i] || _members[i].Key == ClassKey) continue;
            const bool isRepeated = _reader.Value().Find(_members[i].Key) != &_members[i].Value;
            _reader.Child(_members[i].Key, _members[i].Value)
                .Fail(isRepeated ? "repeated key" : "unknown key");
        }
    }

    // A file of the record's kind, of whatever version, holds more of the record's keys than of
    // others: an older version's may hold only a few of them, and a newer one's a few more.
    void RefuseAnotherKind() const {
        std::size_t read = 0, unread = 0;
        for (std::size_t i = 0; i < _members.size(); ++i) {
            if (_members[i].Key == ClassKey) continue;
            ++(_isRead[i] ? read : unread);
        }
        if (unread > read)
            _reader.Fail(Format("{0} of its {1} keys are not the record's: it is another kind",
                                unread, read + unread));
    }

private:
    void Visit(const Field& field) override {
        const Json* value = Take(field.Key);
        if (field.IsRequired && _reader.GetLinker() && (!value || value->IsNull())) {
            _reader.Fail(Format("the required field \"{0}\" is missing", field.Key));
        }
        if (value) field.Type.Read(field.Value, _reader.Child(field.Key, *value));
    }

    const Json* Take(std::string_view key) {
        for (std::size_t i = 0; i < _members.size(); ++i) {
            if (_members[i].Key != key) continue;
            _isRead[i] = true;
            return &_members[i].Value;
        }
        return nullptr;
    }

    const Reader& _reader;
    const std::vector<Json::Member>& _members;
    std::vector<bool> _isRead;
};

class FieldWriter final : public Fields {
public:
    explicit FieldWriter(JsonWriter& writer) : _writer(writer) {}

private:
    void Visit(const Field& field) override {
        _writer.Key(field.Key);
        field.Type.Write(field.Value, _writer);
    }

    JsonWriter& _writer;
};

// Two objects of one class describe the same fields in the same order: the first visit notes where
// the original's fields are, and the second copies them.
class FieldCopier final : public Fields {
public:
    explicit FieldCopier(const Copier& copier) : _copier(copier) {}

    bool IsFilling() const override { return _isFilling; }
    void StartFilling() { _isFilling = true; }

private:
    void Visit(const Field& field) override {
        if (_isFilling)
            field.Type.Copy(field.Value, _sources[_next++], _copier);
        else
            _sources.Add(field.Value);
    }

    const Copier& _copier;
    List<const void*> _sources;
    int _next = 0;
    bool _isFilling = false;
};

} // namespace

void ClassTable::Add(const std::type_info& type, Factory factory) {
    if (!_byName.TryAdd(TypeName(type), factory) && !Find(type)) {
        throw StateError("Two classes are named " + TypeName(type));
    }
    _byType.Set(type, factory);
}

Reader::Reader(const Json& value, Linker* linker, std::string_view origin)
    : _value(value), _linker(linker), _key(origin) {}

Reader Reader::OfSavedFile(const Json& value) {
    Reader reader(value);
    reader._isSavedFile = true;
    return reader;
}

Linker& Reader::RequireLinker() const {
    if (!_linker) Fail("only an asset can hold a reference");
    return *_linker;
}

std::string Reader::Path() const {
    if (!_parent) return std::string(_key);
    const std::string above = _parent->Path();
    if (_index >= 0) return Format("{0}[{1}]", above, _index);
    return above + (above.empty() || above.ends_with(' ') ? "" : ".") + std::string(_key);
}

void Reader::Fail(std::string_view problem) const {
    const std::string path = Trim(Path());
    throw FormatError(path +
                      (path.empty()          ? ""
                       : path.ends_with(':') ? " "
                                             : ": ") +
                      std::string(problem));
}

Reader Reader::Child(std::string_view key, const Json& value) const {
    Reader child(value, _linker, key);
    child._parent = this;
    return child;
}

Reader Reader::Item(int index) const {
    Reader item = Child({}, _value.Items()[index]);
    item._index = index;
    return item;
}

bool Reader::Bool() const {
    if (!_value.IsBool()) Fail("expected true or false");
    return _value.AsBool();
}

std::int64_t Reader::Integer(std::int64_t min, std::int64_t max) const {
    std::optional<std::int64_t> value;
    if (_value.IsInteger())
        value = _value.AsInteger();
    else if (_value.IsString())
        value = ParseLong(_value.AsString());
    else if (_value.IsNumber())
        value = ParseLong(ToText(_value.AsNumber()));
    if (!value) Fail("expected a whole number");
    if (*value < min || *value > max) Fail("the number is out of range");
    return *value;
}

double Reader::Number() const {
    if (_value.IsNumber()) return _value.AsNumber();
    const auto spelled = _value.IsString() ? ParseDouble(_value.AsString()) : std::nullopt;
    if (!spelled) Fail("expected a number");
    return *spelled;
}

const std::string& Reader::String() const {
    if (!_value.IsString()) Fail("expected a text");
    return _value.AsString();
}

int Reader::Enum(const EnumTable& table) const {
    if (!_value.IsString()) return static_cast<int>(Integer(INT32_MIN, INT32_MAX));
    const std::optional<int> value = table.Parse(String());
    if (!value) Fail(Format("\"{0}\" is no {1}", String(), table.Name()));
    return *value;
}

int Reader::ItemCount() const {
    if (_value.IsNull()) return 0;
    if (!_value.IsArray()) Fail("expected an array");
    return _value.Items().Count();
}

const Json::Members& Reader::Members() const {
    static const Json::Members none;
    if (_value.IsNull()) return none;
    if (!_value.IsObject()) Fail("expected an object");
    return _value.GetMembers();
}

void Reader::Record(void* record, DescribeFunction describe) const {
    if (_value.IsNull()) return;
    FieldReader fields(*this);
    describe(record, fields);
    if (_linker) fields.RefuseUnreadKeys();
    // The records within are parts of it, not files.
    if (_isSavedFile) fields.RefuseAnotherKind();
}

Shared<Described> Reader::NamedObject() const {
    if (!_linker) return nullptr;
    if (_value.IsString() && String().starts_with('@')) {
        const Shared<Described> asset = _linker->LoadAsset(String().substr(1));
        if (!asset) Fail("there is no data asset " + String());
        return asset;
    }
    const Json* className = _value.Find(ClassKey);
    if (!className) return nullptr;
    const Reader name = Child(ClassKey, *className);
    const ClassTable::Factory create = Global<ClassTable>().Find(name.String());
    if (!create) name.Fail("unknown class " + name.String());
    const Shared<Described> object{std::shared_ptr<Described>(create())};
    Record(object.Get(), DescribeObject);
    _linker->NotifyLoaded(object);
    return object;
}

void WriteRecord(const void* record, DescribeFunction describe, JsonWriter& writer) {
    FieldWriter fields(writer);
    writer.BeginObject();
    describe(const_cast<void*>(record), fields);
    writer.EndObject();
}

void Copier::Record(void* to, const void* from, DescribeFunction describe) const {
    FieldCopier fields(*this);
    describe(const_cast<void*>(from), fields);
    fields.StartFilling();
    describe(to, fields);
}

Shared<Described> Copier::ListedObject(const Described& original) const {
    const ClassTable::Factory create = Global<ClassTable>().Find(typeid(original));
    if (!create) return nullptr;
    const Shared<Described> copy{std::shared_ptr<Described>(create())};
    Record(copy.Get(), &original, DescribeObject);
    if (const Shared<Asset> asset = copy.As<Asset>()) {
        asset->SetAssetName(static_cast<const Asset&>(original).AssetName());
    }
    return copy;
}

} // namespace Engine
