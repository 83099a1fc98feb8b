// Where the text of a save file comes from and goes to. A failure throws a FileError.
#pragma once

#include "core/prelude.h"

namespace Data::Serialization::DataProviders {

class IGameDataReader {
public:
    virtual ~IGameDataReader() = default;
    virtual std::string ReadAll() const = 0;
};

class IGameDataWriter {
public:
    virtual ~IGameDataWriter() = default;
    virtual void WriteAll(const std::string& data) const = 0;
};

class FileGameDataReader final : public IGameDataReader {
public:
    explicit FileGameDataReader(std::string path) : _path(std::move(path)) {}
    std::string ReadAll() const override;

private:
    std::string _path;
};

// The file holds either its old text or the new one, whatever interrupts the write.
class FileGameDataWriter final : public IGameDataWriter {
public:
    explicit FileGameDataWriter(std::string path) : _path(std::move(path)) {}
    void WriteAll(const std::string& data) const override;

private:
    std::string _path;
};

// Reads a JSON file of the built-in resources, by its path without extension.
class ResourceGameDataReader final : public IGameDataReader {
public:
    explicit ResourceGameDataReader(std::string path) : _path(std::move(path)) {}
    std::string ReadAll() const override;

private:
    std::string _path;
};

// The source of a resource is an ordinary file.
using ResourceGameDataWriter = FileGameDataWriter;

} // namespace Data::Serialization::DataProviders
