// A picture's kind and size from the head of its file (picture_header.h).
#include "platform/picture_header.h"

#include <climits>
#include <cstring>

namespace {

int LittleEndian32(const unsigned char* p)
{
    return static_cast<int>(unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24));
}

// Reads a file byte by byte from its start, a slice at a time.
struct ByteCursor {
    PictureReadAt read = nullptr;
    void* file = nullptr;
    long long sliceAt = 0;
    size_t sliceSize = 0, next = 0;
    unsigned char slice[4096];
};

bool NextByte(ByteCursor& c, unsigned char* byte)
{
    if (c.next == c.sliceSize) {
        c.sliceAt += static_cast<long long>(c.sliceSize);
        c.sliceSize = c.read(c.file, c.sliceAt, c.slice, sizeof c.slice);
        c.next = 0;
        if (c.sliceSize == 0) return false;
    }
    *byte = c.slice[c.next++];
    return true;
}

bool NextBytes(ByteCursor& c, unsigned char* to, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!NextByte(c, to + i)) return false;
    }
    return true;
}

bool Skip(ByteCursor& c, long long count)
{
    unsigned char byte;
    for (long long i = 0; i < count; ++i) {
        if (!NextByte(c, &byte)) return false;
    }
    return true;
}

// Width and height of a JPEG from its frame header, walking the segments
// before it. False when there is none.
bool JpegSize(ByteCursor& c, int* width, int* height)
{
    unsigned char byte = 0;
    for (int segments = 0; segments < 10000; ++segments) {
        // Find the next marker: stray bytes before it are skipped (as the
        // decoder does), then 0xFF and any fill bytes.
        int stray = 0;
        do {
            if (!NextByte(c, &byte) || ++stray > 65536) return false;
        } while (byte != 0xFF);
        do {
            if (!NextByte(c, &byte)) return false;
        } while (byte == 0xFF);
        const int marker = byte;
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame header
        unsigned char head[5];
        if (!NextBytes(c, head, 2)) return false;
        const int length = (head[0] << 8) | head[1];
        if (length < 2) return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || !NextBytes(c, head, 5)) return false;
            *height = (head[1] << 8) | head[2];
            *width = (head[3] << 8) | head[4];
            return true;
        }
        if (!Skip(c, length - 2)) return false;
    }
    return false;
}

}  // namespace

unsigned ReadBigEndian(const unsigned char* p, int bytes)
{
    unsigned v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

PictureKind ReadPictureHeader(PictureReadAt read, void* file, int* width, int* height)
{
    unsigned char head[26] = {};
    const size_t got = read(file, 0, head, sizeof head);
    const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (got >= 24 && std::memcmp(head, png, 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
        *width = static_cast<int>(ReadBigEndian(head + 16, 4));
        *height = static_cast<int>(ReadBigEndian(head + 20, 4));
        return PicturePng;
    }
    if (got >= 26 && head[0] == 'B' && head[1] == 'M') {
        if (LittleEndian32(head + 14) == 12) {  // the old OS/2 header: 16-bit sides
            *width = head[18] | (head[19] << 8);
            *height = head[20] | (head[21] << 8);
        } else {
            *width = LittleEndian32(head + 18);
            *height = LittleEndian32(head + 22);
            if (*height < 0 && *height != INT_MIN) *height = -*height;  // stored top-down
        }
        return PictureBmp;
    }
    if (got >= 2 && head[0] == 0xFF && head[1] == 0xD8) {
        ByteCursor cursor;
        cursor.read = read;
        cursor.file = file;
        return JpegSize(cursor, width, height) ? PictureJpeg : PictureUnknown;
    }
    return PictureUnknown;
}
