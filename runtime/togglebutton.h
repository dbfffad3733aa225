#pragma once

#include <QColor>
#include <QPixmap>
#include <QPushButton>

namespace runtime {

// A two-state button in the graphical style: a push button that stays pressed while it
// is checked, its face a picture with the caption drawn over it. Only the user changes
// its state: with the mouse, with Space while it has the focus, or through an assistive
// tool. Every change emits toggled() once, after the state has changed; an assistive
// tool's toggle action emits no clicked().
class ToggleButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ToggleButton(QWidget *parent = nullptr);

    // 1 while checked, else 0.
    [[nodiscard]] short Value() const;

    void setPicture(const QPixmap &picture);
    void setForeColor(const QColor &color);
    void setBackColor(const QColor &color);
    void setMaskColor(const QColor &color);
    // While set, face pixels of exactly the mask colour are not drawn and the back
    // colour shows through them.
    void setUseMaskColor(bool use);

    // The font the caption is drawn in: the button's own, or a smaller one where the
    // caption would not fit inside the bevel and the focus frame in it.
    [[nodiscard]] QFont captionFont() const;

    [[nodiscard]] QColor BackColor() const { return m_backColor; }
    [[nodiscard]] QColor MaskColor() const { return m_maskColor; }
    [[nodiscard]] bool UseMaskColor() const { return m_useMaskColor; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateFace();
    [[nodiscard]] QRect shownPart() const;
    void drawBevel(QPainter &painter, bool sunken) const;
    [[nodiscard]] QRect captionArea(int offset) const;
    [[nodiscard]] bool captionFits(const QFont &font, const QRect &area) const;
    void drawCaption(QPainter &painter, int offset) const;

    QPixmap m_picture;
    QPixmap m_face; // the part of the picture the button shows, while a mask applies
    QColor m_foreColor;
    QColor m_backColor;
    QColor m_maskColor;
    bool m_useMaskColor = false;
};

} // namespace runtime
