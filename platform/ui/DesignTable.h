#pragma once
// A window's design as one table: each control's member, name, frame, rectangle in
// twips and design text, and whether it shows. The window declares its table and builds
// its controls from it; building records them, in table order, in the window's caption
// registry, which then captions them and gives their help tips through the window's
// translator.
//
// Table order is creation order, and so the Tab order: a frame comes before the
// controls it holds.
#include "platform/ui/CaptionRegistry.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <span>
#include <type_traits>

namespace ui {

// A picture stretched over its rectangle; it carries no caption.
class Image : public QLabel {
public:
    explicit Image(QWidget* parent);
};

// A rectangle in twips, relative to the control's frame.
struct TwipsRect {
    int left, top, width, height;
    bool operator==(const TwipsRect&) const = default;
};

// The rectangle of a control that the window's layout places.
inline constexpr TwipsRect kByLayout{0, 0, 0, 0};

// The visibility column of a control hidden at design.
inline constexpr bool kHidden = false;

// The kind of a control follows from its widget class.
template <class W> constexpr ControlKind kindOf()
{
    if constexpr (std::is_base_of_v<Image, W>)
        return ControlKind::Picture;
    else if constexpr (std::is_base_of_v<QLabel, W>)
        return ControlKind::Label;
    else if constexpr (std::is_base_of_v<QPushButton, W>)
        return ControlKind::Button;
    else if constexpr (std::is_base_of_v<QRadioButton, W>)
        return ControlKind::Option;
    else if constexpr (std::is_base_of_v<QCheckBox, W>)
        return ControlKind::CheckBox;
    else if constexpr (std::is_base_of_v<QLineEdit, W> || std::is_base_of_v<QPlainTextEdit, W>)
        return ControlKind::TextBox;
    else if constexpr (std::is_base_of_v<QComboBox, W>)
        return ControlKind::ComboBox;
    else if constexpr (std::is_base_of_v<QAbstractItemView, W>)
        return ControlKind::ListBox;
    else if constexpr (std::is_base_of_v<QGroupBox, W>)
        return ControlKind::Frame;
    else if constexpr (std::is_base_of_v<QDateTimeEdit, W>)
        return ControlKind::DatePicker;
    else if constexpr (std::is_base_of_v<QProgressBar, W>)
        return ControlKind::Gauge;
    else if constexpr (std::is_base_of_v<QScrollBar, W>)
        return ControlKind::ScrollBar;
    else
        return ControlKind::Panel;
}

// One control of a design: the member that receives it (its class is the control's
// class), its name, the name of the control it sits in (nullptr: the window's area), its
// rectangle, its design text, whether it shows at design, and its key where that is not
// its name.
struct ControlSpec {
    template <class W>
    ControlSpec(W*& member, const char* name, const char* frame, TwipsRect rect, const char* text,
                bool visible = true, const char* key = nullptr)
        : create(&make<W>), member(&member), kind(kindOf<W>()), name(name), frame(frame), rect(rect),
          text(text), visible(visible), key(key)
    {
    }

    QWidget* (*create)(void* member, QWidget* parent);
    void* member;
    ControlKind kind;
    const char* name;
    const char* frame;
    TwipsRect rect;
    const char* text; // UTF-8
    bool visible;
    const char* key;

private:
    template <class W> static QWidget* make(void* member, QWidget* parent)
    {
        return *static_cast<W**>(member) = new W(parent);
    }
};

// The pixels of a rectangle in twips.
QRect pixelsOf(const TwipsRect& rect);

// Builds the controls of design on area, in table order: each named, placed, given its
// design text, hidden where the table hides it (the others show with their window), and
// added to registry.
void buildControls(QWidget* area, std::span<const ControlSpec> design, CaptionRegistry& registry);

} // namespace ui
