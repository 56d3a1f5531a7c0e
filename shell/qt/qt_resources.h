#pragma once

#include <QImage>
#include <QString>

namespace varnel::qt {

// Makes the resources built into the varnel_qt library (the picture, the icon, the font) visible
// under :/varnel/. A static library's resources are only linked in when something refers to them,
// so everything that reads them calls this first. Safe to call again.
void InitResources();

// A PNG picture of the resources (a null image if it is missing), read as PNG outright: left to
// guess the format, Qt would load every image plug-in to ask it, which costs the start-up more
// than anything else the program does before its first paint.
QImage LoadPng(const QString& path);

}  // namespace varnel::qt
