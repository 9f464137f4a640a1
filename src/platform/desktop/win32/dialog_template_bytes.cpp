/*
 * Lays out a dialog template in memory as a run of 16-bit words, the form from which Windows
 * creates a dialog. DialogTemplateWords sends the header, caption and font through a
 * TemplateWriter, then one record per control with the style from ControlStyle and the class from
 * WriteControlClass. The records have no field names or offsets, so the order of the writes is the
 * format.
 */
#include "platform/desktop/win32/dialog_template_bytes.h"

#include <string_view>

#include "platform/framework/win32/ansi_text.h"

namespace vexlor::desktop {

using framework::DialogControl;
using framework::DialogTemplate;
using framework::WideFromAnsi;

namespace {

constexpr std::uint32_t kChild = 0x40000000;
constexpr std::uint32_t kVisible = 0x10000000;
constexpr std::uint32_t kBorder = 0x00800000;
constexpr std::uint32_t kGroup = 0x00020000;
constexpr std::uint32_t kTabStop = 0x00010000;
constexpr std::uint32_t kSetFont = 0x00000040;  // the template names its font
// In the place of a class name, this word says that the next one is the number of a predefined
// class and not text.
constexpr std::uint16_t kAtomFollows = 0xFFFF;
constexpr std::uint16_t kButtonAtom = 0x0080;
constexpr std::uint16_t kStaticAtom = 0x0082;

class TemplateWriter {
public:
    void Word(std::uint16_t value) { m_words.push_back(value); }
    void Dword(std::uint32_t value) {
        // The low word goes first, as a little-endian 32-bit value lies in memory: 0x50010000
        // becomes 0x0000, 0x5001.
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    // Negative values keep their two's complement bits, so -1 is written as 0xFFFF.
    void Short(int value) { Word(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))); }
    void Text(std::wstring_view text) {
        for (const wchar_t character : text) {
            Word(static_cast<std::uint16_t>(character));
        }
        // The terminator is written for an empty text too, which then takes one word.
        Word(0);
    }
    // Every control record starts on a 4-byte boundary.
    void AlignToDword() {
        // Words are two bytes, so an odd count is two bytes off and one zero word puts it right.
        // The boundary is counted from the start of the template, so the buffer itself must start
        // on one.
        if (m_words.size() % 2 != 0) {
            Word(0);
        }
    }
    // Moves the words out, so this is the last call on a writer.
    std::vector<std::uint16_t> Take() { return std::move(m_words); }

private:
    std::vector<std::uint16_t> m_words;
};

void WriteControlClass(TemplateWriter& writer, DialogControl::Kind kind) {
    switch (kind) {
    case DialogControl::Kind::PushButton:
        writer.Word(kAtomFollows);
        writer.Word(kButtonAtom);
        break;
    case DialogControl::Kind::StaticText:
        writer.Word(kAtomFollows);
        writer.Word(kStaticAtom);
        break;
    // The common controls have no predefined class number, so the class goes in by name.
    case DialogControl::Kind::ProgressBar:
        writer.Text(kProgressBarClass);
        break;
    }
}

}  // namespace

std::uint32_t ControlStyle(const DialogControl& control) {
    std::uint32_t style = kChild | kVisible | (control.bordered ? kBorder : 0);
    switch (control.kind) {
    case DialogControl::Kind::PushButton:
        return style | kTabStop;  // BS_PUSHBUTTON is 0
    case DialogControl::Kind::StaticText:
        return style | kGroup;  // SS_LEFT is 0
    case DialogControl::Kind::ProgressBar:
        return style;
    }
    return style;
}

std::vector<std::uint16_t> DialogTemplateWords(const DialogTemplate& dialog) {
    TemplateWriter writer;
    // The bit makes Windows expect a point size and font name after the caption; without it, those
    // words would be taken for the first control.
    writer.Dword(dialog.style | kSetFont);  // the font follows the caption (template 129 has the bit already)
    writer.Dword(0);                        // no extended style
    // Windows reads as many control records as this says, so it must match the loop below.
    writer.Word(static_cast<std::uint16_t>(dialog.controls.size()));
    writer.Short(0);  // the template centres the dialog on the screen
    writer.Short(0);
    writer.Short(dialog.width);
    writer.Short(dialog.height);
    writer.Word(0);  // no menu
    writer.Word(0);  // the standard dialog class
    writer.Text(WideFromAnsi(dialog.caption));
    writer.Word(static_cast<std::uint16_t>(dialog.fontPoints));
    writer.Text(WideFromAnsi(dialog.fontName));
    for (const DialogControl& control : dialog.controls) {
        // Needed before the first control too, since the caption and font name can end on either
        // half of a 4-byte unit.
        writer.AlignToDword();
        writer.Dword(ControlStyle(control));
        writer.Dword(0);
        writer.Short(control.x);
        writer.Short(control.y);
        writer.Short(control.width);
        writer.Short(control.height);
        writer.Word(static_cast<std::uint16_t>(control.id));
        WriteControlClass(writer, control.kind);
        writer.Text(WideFromAnsi(control.text));
        writer.Word(0);  // no creation data
    }
    return writer.Take();
}

}  // namespace vexlor::desktop
