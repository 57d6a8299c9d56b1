// libzip, loaded on first use: the start of the program does not pay for it and the libraries it
// brings, and a machine without it still runs everything but the exercise packages.
#pragma once

#include <QString>

#include <zip.h>

namespace ziplib {

struct Functions
{
    decltype(&::zip_close) zip_close;
    decltype(&::zip_discard) zip_discard;
    decltype(&::zip_error_code_zip) zip_error_code_zip;
    decltype(&::zip_error_fini) zip_error_fini;
    decltype(&::zip_error_init) zip_error_init;
    decltype(&::zip_error_init_with_code) zip_error_init_with_code;
    decltype(&::zip_error_set) zip_error_set;
    decltype(&::zip_error_strerror) zip_error_strerror;
    decltype(&::zip_error_to_data) zip_error_to_data;
    decltype(&::zip_fclose) zip_fclose;
    decltype(&::zip_file_add) zip_file_add;
    decltype(&::zip_file_get_error) zip_file_get_error;
    decltype(&::zip_file_get_external_attributes) zip_file_get_external_attributes;
    decltype(&::zip_file_set_external_attributes) zip_file_set_external_attributes;
    decltype(&::zip_file_set_mtime) zip_file_set_mtime;
    decltype(&::zip_fopen_index) zip_fopen_index;
    decltype(&::zip_fread) zip_fread;
    decltype(&::zip_get_name) zip_get_name;
    decltype(&::zip_get_num_entries) zip_get_num_entries;
    decltype(&::zip_open) zip_open;
    decltype(&::zip_open_from_source) zip_open_from_source;
    decltype(&::zip_set_file_compression) zip_set_file_compression;
    decltype(&::zip_source_buffer) zip_source_buffer;
    decltype(&::zip_source_free) zip_source_free;
    decltype(&::zip_source_function) zip_source_function;
    decltype(&::zip_source_function_create) zip_source_function_create;
    decltype(&::zip_source_seek_compute_offset) zip_source_seek_compute_offset;
    decltype(&::zip_stat_index) zip_stat_index;
    decltype(&::zip_stat_init) zip_stat_init;
    decltype(&::zip_strerror) zip_strerror;
};

// The functions, loaded once; null with a German reason in *error when libzip cannot be loaded.
const Functions* load(QString* error);

// After a successful load(): what every archive routine calls.
const Functions& get();

} // namespace ziplib
