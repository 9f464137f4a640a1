/*
 * Decodes the embedded PNG arrays through wxImage and gathers the results in one icon bundle,
 * smallest first.
 */
#include "platform/desktop/wx/program_icons.h"

#include <wx/image.h>
#include <wx/mstream.h>

#include <cstddef>

// The PNG images of resources/icons, written into the build as arrays (cmake/EmbedFiles.cmake).
extern const unsigned char kVexlor16Png[];
extern const std::size_t kVexlor16PngSize;
extern const unsigned char kVexlor32Png[];
extern const std::size_t kVexlor32PngSize;
extern const unsigned char kVexlor48Png[];
extern const std::size_t kVexlor48PngSize;

namespace vexlor::desktop {

namespace {

struct EmbeddedImage {
    const unsigned char* bytes;
    std::size_t size;
};

}  // namespace

wxIconBundle ProgramIcons() {
    // The decoding below needs a PNG handler. wxImage keeps handlers in a process-wide list and
    // owns them, so one is added only when none is registered yet.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxIconBundle icons;
    for (const EmbeddedImage& image :
         {EmbeddedImage{kVexlor16Png, kVexlor16PngSize}, EmbeddedImage{kVexlor32Png, kVexlor32PngSize},
          EmbeddedImage{kVexlor48Png, kVexlor48PngSize}}) {
        wxMemoryInputStream stream(image.bytes, image.size);
        const wxImage decoded(stream, wxBITMAP_TYPE_PNG);
        // An image that fails to decode is left out, so the bundle may hold fewer sizes or be
        // empty.
        if (decoded.IsOk()) {
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(decoded));
            icons.AddIcon(icon);
        }
    }
    return icons;
}

}  // namespace vexlor::desktop
