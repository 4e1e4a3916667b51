#pragma once
// The conversion from one file to another, through the DOS-like file layer:
// what `--convert IN OUT` and the import of the hosts do.
#include <cstdint>
#include <span>
#include <string>

#include "convert/convert_picture.h"
#include "platform/dos_files.h"

namespace mode13::convert {

// Reads `in`, converts it and writes the BMP (or the format of
// `options.encode`) to `out`, a name not in use.
// Returns "" on success, else a one-line message that names `in` as `shown`
// ("" for `in` itself); then nothing was written.
std::string ConvertFile(const DosFiles& files, const std::string& in, const std::string& out,
                        const ConvertOptions& options, const std::string& shown = "");

// Reads the whole of `name` into `bytes`, which stay valid while `reader` is
// open and unused; "" or a one-line message.
std::string ReadWholeFile(const DosFiles& files, const std::string& name, FileReader& reader,
                          std::span<const uint8_t>& bytes);

}  // namespace mode13::convert

namespace mode13 {

// "none", "ordered" or "diffusion"; false for anything else.
bool ParseDither(const std::string& text, Dither& dither);

}  // namespace mode13
