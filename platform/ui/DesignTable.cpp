/*
 * Builds a window's controls from a design table, row by row: each widget is created in its
 * parent, named, placed, given its text and registered for translation and help tips. A row that
 * names a frame must follow that frame's own row, because parents are looked up among the widgets
 * already built.
 */
#include "platform/ui/DesignTable.h"

#include "platform/ui/Twips.h"

#include <QHash>

namespace ui {

Image::Image(QWidget* parent) : QLabel(parent)
{
    setScaledContents(true);
}

namespace {

void setDesignText(QWidget* w, ControlKind kind, const QString& text)
{
    // A TextBox must be a QLineEdit or a QPlainTextEdit, since the second cast is unchecked.
    if (kind == ControlKind::TextBox) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(text);
        else
            static_cast<QPlainTextEdit*>(w)->setPlainText(text);
    } else if (CaptionRegistry::HasCaption(kind)) {
        // The key can stay empty because SetCaption uses only the object.
        CaptionRegistry::SetCaption({QString(), w, kind}, text);
    }
}

} // namespace

QRect pixelsOf(const TwipsRect& rect)
{
    return {twipsToPixels(rect.left), twipsToPixels(rect.top), twipsToPixels(rect.width),
            twipsToPixels(rect.height)};
}

void buildControls(QWidget* area, std::span<const ControlSpec> design, CaptionRegistry& registry)
{
    QHash<QString, QWidget*> built;
    for (const ControlSpec& s : design) {
        QWidget* parent = s.frame ? built.value(QString::fromLatin1(s.frame)) : area;
        Q_ASSERT(parent);
        QWidget* w = s.create(s.member, parent);
        const QString name = QString::fromLatin1(s.name);
        w->setObjectName(name);
        if (s.rect != kByLayout)
            w->setGeometry(pixelsOf(s.rect));
        setDesignText(w, s.kind, QString::fromUtf8(s.text));
        if (!s.visible)
            w->hide();
        built.insert(name, w);
        registry.add(s.key ? QString::fromUtf8(s.key) : name, w, s.kind);
    }
}

} // namespace ui
