#include "core/exchange/ZipArchive.h"

#include <zip.h>

#include <cstdio>

namespace {

// The archive's bytes from the memory source it was written to.
bool ReadSource(zip_source_t* source, std::string& out, std::string& why)
{
    if (zip_source_open(source) < 0) {
        why = zip_error_strerror(zip_source_error(source));
        return false;
    }
    bool ok = zip_source_seek(source, 0, SEEK_END) == 0;
    const zip_int64_t size = ok ? zip_source_tell(source) : -1;
    ok = size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0;
    if (ok) {
        out.assign(static_cast<size_t>(size), '\0');
        ok = size == 0 || zip_source_read(source, &out[0], static_cast<zip_uint64_t>(size)) == size;
    }
    if (!ok) why = zip_error_strerror(zip_source_error(source));
    zip_source_close(source);
    return ok;
}

} // namespace

bool ZipFiles(const std::vector<ZipEntry>& entries, std::string& zip, std::string& why)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory) {
        why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return false;
    }
    // The archive frees its source when it closes; the bytes are read after.
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!archive) {
        why = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_source_free(memory);
        return false;
    }
    zip_error_fini(&error);
    for (const ZipEntry& entry : entries) {
        // The entries' bytes stay alive until the archive is closed.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        if (!data || zip_file_add(archive, entry.strPath.c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
            why = zip_strerror(archive);
            if (data) zip_source_free(data);
            zip_discard(archive);
            zip_source_free(memory);
            return false;
        }
    }
    if (zip_close(archive) < 0) {
        why = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(memory);
        return false;
    }
    const bool ok = ReadSource(memory, zip, why);
    zip_source_free(memory);
    return ok;
}
