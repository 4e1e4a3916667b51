#pragma once
// Reader rules: the places where the picture readers depart from the letter
// of their formats, as the common decoders of those formats do, so that
// files those decoders show are shown here too. Each rule has a name; the
// code that keeps it says so, and tests/unit/imagefile/reader_rules_test.cpp
// has a test of that name for each.
//
// GIF (imagefile/gif_lzw.*, imagefile/gif_canvas.*, imagefile/gif_reader.*)
//
// GifNoLeadingClear: the format has every code stream start with a clear
//   code. A stream that starts without one is read as if it had: the table
//   holds only the colour indices and the first code must be one of them.
//
// GifClearAfterClear: a clear code right after a clear code (or at the start)
//   has nothing more to clear and is passed over; the next code is still the
//   first after a clear.
//
// GifDataAfterEndCode: codes and sub-blocks that follow the end code are
//   not the image's; they are skipped up to the data's terminator, and the
//   next block is read after it.
//
// GifPixelsBeyondLastRow: pixels that a stream gives beyond the image's
//   width x height are dropped; they draw nothing, also not below the image.
//
// GifEmptyInterlacePasses: an interlaced image of fewer than 5 rows has
//   passes that hold no row (pass 2 starts at row 4, pass 3 at row 2, pass
//   4 at row 1); such passes are skipped, and the rows keep their places.
//
// GifNoEndCode: the format ends every stream with the end code. An image
//   whose stream stops at the data's terminator without one is whole when
//   every pixel came; the terminator ends it and the next block follows.
//   One that stops short of its pixels is a file cut short (result 5).
//
// BMP (imagefile/bmp_reader.*)
//
// BmpColourTablePosition: the BMP rules have the colour table at offset 54,
//   after the 40-byte info header; the later versions have longer info
//   headers (52 and 56 bytes for the extended version 3, 64 for OS/2
//   version 2, 108 for version 4, 124 for version 5; the size is at offset
//   14) and the table after them. The table is taken after the info header
//   for those six sizes, and at 54 for any other size field, which is no
//   version's and would otherwise place the table anywhere in or past the
//   file.
//
// PCX (imagefile/pcx_reader.*)
//
// PcxDataToFileEnd: the run-length data has no end of its own; it is read
//   from offset 128 up to the picture's size or the file's end, whichever
//   comes first. A stream that is complete keeps its rows when the file is
//   cut inside the palette; one that ends early goes on into the palette's
//   bytes (the last 768 of the file) as data, and the target keeps what it
//   held beyond the last byte read.
