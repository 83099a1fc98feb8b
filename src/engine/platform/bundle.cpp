/*
 * Packs files into a zip archive in memory with libzip, unpacks them again, and puts an asset
 * library on top of the result. Opening runs from the file's bytes through `Unzip`, which copies
 * the entries into a `MemoryFileSource`, to a `Bundle` that reads from it. A problem in the
 * archive is thrown as a FormatError, which `Open` turns into a warning and a null pointer.
 */
#include "engine/platform/bundle.h"

#include "engine/base/log.h"
#include "engine/platform/files.h"

#include <ctime>

#include <zip.h>

namespace Engine {

namespace {

constexpr zip_uint64_t MaxUnpackedBytes = 256 << 20;
// What all of a bundle's templates may expand to: about a hundred times the largest that the game
// ships.
constexpr std::int64_t MostBundleExpansion = std::int64_t{1} << 23;
constexpr std::time_t FixedEntryTime = 946'728'000;

using ZipArchive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using ZipBuffer = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using ZipEntry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

void RequireZip(bool isSound, const char* problem) {
    if (!isSound) throw FormatError(problem);
}

ZipBuffer MakeZipBuffer(std::string_view bytes) {
    // The 0 tells libzip not to free the bytes, and they are not copied either: they must stay in
    // place for as long as the buffer is used.
    ZipBuffer buffer(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr),
                     zip_source_free);
    if (!buffer) throw std::bad_alloc();
    return buffer;
}

ZipArchive OpenArchive(const ZipBuffer& buffer, int flags) {
    ZipArchive archive(zip_open_from_source(buffer.get(), flags, nullptr), zip_discard);
    // On failure the source still belongs to the caller's buffer, so this must throw before the
    // extra reference is taken.
    RequireZip(archive != nullptr, "not a zip file");
    zip_source_keep(buffer.get()); // The archive has taken over one reference.
    return archive;
}

std::string ReadEntry(zip_t* archive, const zip_stat_t& stat) {
    const ZipEntry entry(zip_fopen_index(archive, stat.index, 0), zip_fclose);
    RequireZip(entry != nullptr, "an entry cannot be opened");
    std::string content(stat.size, '\0');
    const zip_int64_t count = zip_fread(entry.get(), content.data(), content.size());
    // The checksum is verified by the read that finds the end.
    char beyond = 0;
    // The second read gives 0 at a sound end, 1 when the entry is longer than its stated size, and
    // -1 when reading or the checksum failed.
    RequireZip(count == std::ssize(content) && zip_fread(entry.get(), &beyond, 1) == 0,
               "an entry is damaged");
    return content;
}

void AddEntry(zip_t* archive, const std::string& path, std::string_view content) {
    ZipBuffer buffer = MakeZipBuffer(content);
    const zip_int64_t index = zip_file_add(archive, path.c_str(), buffer.get(), ZIP_FL_ENC_UTF_8);
    RequireZip(index >= 0, "an entry cannot be added");
    // A successful add hands the buffer to the archive, which frees it; a throw before this line
    // still frees it here.
    buffer.release();
    // Uncompressed and with a fixed time, so that neither a compressor nor the clock has a say in
    // the bytes.
    zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    zip_file_set_mtime(archive, index, FixedEntryTime, 0);
}

std::string ContentOf(const ZipBuffer& buffer) {
    zip_stat_t stat;
    RequireZip(zip_source_stat(buffer.get(), &stat) == 0 && zip_source_open(buffer.get()) == 0,
               "the zip file cannot be read back");
    std::string bytes(stat.size, '\0');
    zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    return bytes;
}

} // namespace

Shared<Bundle> Bundle::Open(const std::string& path) {
    try {
        const std::optional<std::string> bytes = Files::Read(path);
        return bytes ? Make<Bundle>(Unzip(*bytes)) : nullptr;
    } catch (const Error& failure) {
        Log::Warning("Cannot open the bundle " + path + ": " + failure.what());
        return nullptr;
    }
}

Bundle::Bundle(std::shared_ptr<IFileSource> files) : AssetLibrary(std::move(files), &Resources()) {
    LimitExpansion(MostBundleExpansion);
    // A downloaded bundle is checked when it is installed, and what its assets name with it: no
    // template of it may fail for the first time while the game is played.
    BuildsLazyTemplatesAtOnce = true;
}

std::shared_ptr<MemoryFileSource> Unzip(std::string_view bytes) {
    RequireZip(!bytes.empty(), "the file is empty");
    // The temporary buffer dies at the end of this line, but the archive holds its own reference
    // to the source.
    const ZipArchive archive = OpenArchive(MakeZipBuffer(bytes), ZIP_RDONLY);
    auto files = std::make_shared<MemoryFileSource>();
    zip_uint64_t allowance = MaxUnpackedBytes;
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
        zip_stat_t stat;
        RequireZip(zip_stat_index(archive.get(), index, 0, &stat) == 0, "an entry is damaged");
        // Checked before the subtraction, which is unsigned and would wrap, and before memory is
        // taken for the entry. After an entry of 200 MiB, 56 MiB are left, so one of 60 MiB is
        // refused unread.
        RequireZip(stat.size <= allowance, "the content is too large");
        allowance -= stat.size;
        files->Files.Set(stat.name, ReadEntry(archive.get(), stat));
    }
    return files;
}

std::string Zip(const IFileSource& files) {
    List<std::string> paths = files.Paths();
    paths.Sort(std::less());
    // The archive reads these only when it is closed.
    const List<std::string> contents =
        paths.Select([&](const std::string& path) { return files.Read(path).value(); });

    const ZipBuffer buffer = MakeZipBuffer({});
    ZipArchive archive = OpenArchive(buffer, ZIP_TRUNCATE);
    for (int i = 0; i < paths.Count(); ++i) AddEntry(archive.get(), paths[i], contents[i]);
    RequireZip(zip_close(archive.get()) == 0, "the zip file cannot be written");
    // A successful close has freed the archive, so the deleter must not discard it again; after a
    // failed one it still has to. The buffer has its own reference and can be read back.
    archive.release();
    return ContentOf(buffer);
}

} // namespace Engine
