#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <string_view>

namespace varnel::qt {

// Makes the resources built into the varnel_qt library (the picture, the icon, the font) visible
// under :/varnel/. A static library's resources are only linked in when something refers to them,
// so everything that reads them calls this first. Safe to call again.
void InitResources();

// A PNG picture of the resources (a null image if it is missing), read as PNG outright: left to
// guess the format, Qt would load every image plug-in to ask it, which costs the start-up more
// than anything else the program does before its first paint.
QImage LoadPng(const QString& path);

// The pictures drawn before the first paint (the main window's picture and the window icon),
// decoded from their PNG files when the program is built (tools/picture_data.cpp), so that no
// decoder, and no search through Qt's image plug-ins, runs at start. ARGB32, row by row.
struct BuiltInPicture {
  const char* name;  // the PNG file's name without ".png"
  int width;
  int height;
  const std::uint32_t* pixels;
};
extern const BuiltInPicture kBuiltInPictures[];
extern const int kBuiltInPictureCount;

// The built-in picture `name` ("bitmap_1", "vn_icon") as an ARGB32 image over the program's own
// memory, not a copy; a null image if there is none of that name.
QImage BuiltInImage(std::string_view name);

// The picture resource `name` (its PNG file's name without ".png"): the built-in one where there
// is one, else read from the resources; a null image if there is neither.
QImage ResourcePicture(const QString& name);

}  // namespace varnel::qt
