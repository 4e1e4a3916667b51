/*
 * Converts one picture file into another and reports failures as one-line messages, with an empty
 * string for success. The input is read whole and converted in memory before the output is
 * created, so a failed read or conversion leaves no output file behind. Running out of memory
 * while reading or converting becomes a message too. The names of the dither modes are also parsed
 * here.
 */
#include "convert/convert_file.h"

#include <new>

namespace mode13::convert {
namespace {

std::string Failed(const std::string& what, const std::string& name, int error) {
  return what + " " + name + " (error " + std::to_string(error) + ")";
}

std::string WriteNew(const DosFiles& files, const std::string& name,
                     const std::vector<uint8_t>& bytes) {
  // Asked before Create, so that an existing file is refused with its own message.
  if (files.NameInUse(name)) return name + " exists: it is not overwritten";
  DosFile file;
  if (int error = files.Create(name, file)) return Failed("cannot create", name, error);
  // Write runs first and its result goes through FinishWrite, so one error number covers both
  // steps.
  const int error = file.FinishWrite(file.Write(bytes.data(), bytes.size()));
  return error ? Failed("cannot write", name, error) : "";
}

}  // namespace

std::string ReadWholeFile(const DosFiles& files, const std::string& name, FileReader& reader,
                          std::span<const uint8_t>& bytes) {
  // Looked up first so that a missing file gets a plain message instead of an error number.
  if (!files.FindFirst(name)) return "cannot find " + name;
  if (int error = files.OpenReader(name, reader)) return Failed("cannot read", name, error);
  try {
    bytes = reader.Piece(0, reader.Size());  // a copy already, or the file read at once
  } catch (const std::bad_alloc&) {
    return Failed("cannot read", name, file_error::kDeviceIo);
  }
  // A file that shrank while it was read: its bytes are not all its own.
  if (reader.Failed()) return Failed("cannot read", name, file_error::kInputPastEnd);
  return "";
}

std::string ConvertFile(const DosFiles& files, const std::string& in, const std::string& out,
                        const ConvertOptions& options, const std::string& shown) {
  const std::string& name = shown.empty() ? in : shown;
  // `bytes` is a view that depends on this reader, so the reader has to stay open and unused until
  // the conversion is done.
  FileReader reader;
  std::span<const uint8_t> bytes;
  if (std::string why = ReadWholeFile(files, in, reader, bytes); !why.empty()) return why;
  Converted converted;
  try {
    converted = ConvertPicture(bytes, options);
  } catch (const std::bad_alloc&) {
    return name + ": not enough memory to convert it";
  }
  // An empty bmp is the sign of failure even when options.encode writes another format from the
  // screen.
  if (converted.bmp.empty()) return name + ": " + converted.error;
  return WriteNew(files, out, options.encode ? options.encode(converted.screen) : converted.bmp);
}

}  // namespace mode13::convert

namespace mode13 {

// Names must match exactly, in lower case. On false `dither` is untouched, so the caller's earlier
// value stays.
bool ParseDither(const std::string& text, Dither& dither) {
  constexpr struct {
    const char* name;
    Dither dither;
  } kModes[] = {
      {"none", Dither::kNone}, {"ordered", Dither::kOrdered}, {"diffusion", Dither::kDiffusion}};
  for (const auto& mode : kModes) {
    if (text == mode.name) {
      dither = mode.dither;
      return true;
    }
  }
  return false;
}

}  // namespace mode13
