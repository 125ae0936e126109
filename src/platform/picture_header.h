// A picture's kind and size from the head of its file, read the same way by
// both implementations of platform.h. No SDL here.
#pragma once

#include <cstddef>

enum PictureKind { PictureUnknown, PicturePng, PictureJpeg, PictureBmp };

// Reads up to `count` bytes of the file from `offset`; gives how many it read.
typedef size_t (*PictureReadAt)(void* file, long long offset, unsigned char* buffer, size_t count);

// The kind of picture the file's header shows, with the size it declares
// (either side may come out zero or negative from a damaged header; the
// caller judges the size). PictureUnknown for any other file, a header cut
// short, or a JPEG whose image data comes before any frame header.
PictureKind ReadPictureHeader(PictureReadAt read, void* file, int* width, int* height);

// The unsigned number in `bytes` bytes (1 to 4), most significant first.
unsigned ReadBigEndian(const unsigned char* p, int bytes);
