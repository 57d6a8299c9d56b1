/*
 * Opens libzip at run time and fills a table of function pointers through which archive code calls
 * it. The first call of load() or get() does the work, and its outcome, good or bad, is kept for
 * the rest of the run, so a failure is not tried again. Call load() first and check for null,
 * since get() hands out the table without looking at the outcome.
 */
#include "ziplib.h"

#include <dlfcn.h>

#include <type_traits>

namespace ziplib {

namespace {

struct Loaded
{
    Functions functions{};
    bool ok = false;
};

// The library the program was built against: its soname, from the build.
const Loaded& loaded()
{
    // A function-local static is initialised once even when several threads arrive together; the
    // others wait for the result.
    static const Loaded result = [] {
        Loaded l;
        // RTLD_NOW resolves the library's undefined symbols here, so one that cannot be resolved
        // fails the load rather than a later call. RTLD_LOCAL keeps its symbols from serving
        // libraries loaded afterwards.
        void* handle = dlopen(NAMFINDEL_LIBZIP_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return l;
        bool all = true;
        // The cast takes its type from the slot, but the name is plain text that the compiler
        // cannot compare with it, so both must name the same function. One missing symbol turns
        // `all` false for good.
        const auto take = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
            all = all && slot != nullptr;
        };
        // A field added to Functions needs its own line here: without one it stays null and `all`
        // does not notice.
        take(l.functions.zip_close, "zip_close");
        take(l.functions.zip_discard, "zip_discard");
        take(l.functions.zip_error_code_zip, "zip_error_code_zip");
        take(l.functions.zip_error_fini, "zip_error_fini");
        take(l.functions.zip_error_init, "zip_error_init");
        take(l.functions.zip_error_init_with_code, "zip_error_init_with_code");
        take(l.functions.zip_error_set, "zip_error_set");
        take(l.functions.zip_error_strerror, "zip_error_strerror");
        take(l.functions.zip_error_to_data, "zip_error_to_data");
        take(l.functions.zip_fclose, "zip_fclose");
        take(l.functions.zip_file_add, "zip_file_add");
        take(l.functions.zip_file_get_error, "zip_file_get_error");
        take(l.functions.zip_file_get_external_attributes, "zip_file_get_external_attributes");
        take(l.functions.zip_file_set_external_attributes, "zip_file_set_external_attributes");
        take(l.functions.zip_file_set_mtime, "zip_file_set_mtime");
        take(l.functions.zip_fopen_index, "zip_fopen_index");
        take(l.functions.zip_fread, "zip_fread");
        take(l.functions.zip_get_name, "zip_get_name");
        take(l.functions.zip_get_num_entries, "zip_get_num_entries");
        take(l.functions.zip_open, "zip_open");
        take(l.functions.zip_open_from_source, "zip_open_from_source");
        take(l.functions.zip_set_file_compression, "zip_set_file_compression");
        take(l.functions.zip_source_buffer, "zip_source_buffer");
        take(l.functions.zip_source_free, "zip_source_free");
        take(l.functions.zip_source_function, "zip_source_function");
        take(l.functions.zip_source_function_create, "zip_source_function_create");
        take(l.functions.zip_source_seek_compute_offset, "zip_source_seek_compute_offset");
        take(l.functions.zip_stat_index, "zip_stat_index");
        take(l.functions.zip_stat_init, "zip_stat_init");
        take(l.functions.zip_strerror, "zip_strerror");
        // Never closed: archives and their callbacks may live until the program ends.
        l.ok = all;
        return l;
    }();
    return result;
}

} // namespace

const Functions* load(QString* error)
{
    const Loaded& l = loaded();
    if (l.ok)
        return &l.functions;
    if (error)
        *error = QStringLiteral("Die Bibliothek für Übungspakete (%1) fehlt auf diesem Rechner.")
                     .arg(QLatin1String(NAMFINDEL_LIBZIP_SONAME));
    return nullptr;
}

const Functions& get()
{
    return loaded().functions;
}

} // namespace ziplib
