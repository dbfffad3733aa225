#include "splash/form2.h"

#include "editor/form1.h"
#include "editor/programtitle.h"
#include "runtime/centring.h"
#include "runtime/twips.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

using runtime::twipsToPixels;

namespace {

// Every label and the logo stand centred on this line, in twips.
constexpr int CentreLine = 3975;

constexpr QColor TextColour(217, 158, 0);

// The window-frame, window-text and button-text colours of the classic desktop scheme
// the splash was drawn for, all black; fixed, so a dark theme cannot turn them light.
constexpr QColor SchemeBlack(0, 0, 0);

QFont labelFont(qreal pointSize)
{
    QFont font;
    // The face the splash was drawn with, where it is installed; else a wide, bold
    // serif that Debian ships, in small capitals as the original face has them.
    font.setFamilies({QStringLiteral("Copperplate Gothic Bold"), QStringLiteral("URW Bookman")});
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Bold);
    font.setItalic(true);
    font.setCapitalization(QFont::SmallCaps);
    return font;
}

} // namespace

Form2::Form2(QWidget *parent) : Form(parent)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Form2"));
    setFixedSize(twipsToPixels(0, 0, 7920, 3660).size());
    setCursor(Qt::BusyCursor);

    QPalette background = palette();
    background.setColor(QPalette::Window, SchemeBlack);
    setPalette(background);
    setAutoFillBackground(true);

    Label1 = createLabel(tr("%1 Vers 1.1").arg(ProgramTitle), 120, 18, true);
    Label2 = createLabel(tr("Written by %1").arg(AuthorName), 2160, 14.25, false);
    Label3 = createLabel(QStringLiteral("crew@quillon-pommel.example"), 2520, 14.25, true);
    Label4 = createLabel(QStringLiteral("www.quillon-pommel.example"), 2880, 14.25, true);
    Label5 = createLabel(QStringLiteral("www.crossed-blades.example/servers"), 3240, 14.25, false);

    // Created last, so it lies above the labels: the opaque title reaches further into
    // the logo in a fallback face than in its own, and would cut the shield's rim off.
    // Through the logo's transparent pixels the title still shows.
    Image1 = new QLabel(this);
    Image1->setPixmap(QPixmap(QStringLiteral(":/logo.gif")));
    Image1->setGeometry(twipsToPixels(1005, 480, 5940, 1710));

    // Counts from the load, not from the showing.
    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    runtime::onEvent(Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
    Timer1->start();
}

// One line of text, as wide as the text, its centre on the centre line.
QLabel *Form2::createLabel(const QString &text, int top, qreal pointSize, bool opaque)
{
    auto *label = new QLabel(text, this);
    label->setFont(labelFont(pointSize));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, TextColour);
    colours.setColor(QPalette::Window, SchemeBlack);
    label->setPalette(colours);
    label->setAutoFillBackground(opaque);
    label->adjustSize();

    const float left = CentreLine - runtime::pixelsToTwips(label->width()) / 2.0f;
    label->move(twipsToPixels(left), twipsToPixels(static_cast<float>(top)));
    return label;
}

void Form2::Form_Load()
{
    runtime::centreOnScreen<Form2>();
}

void Form2::Timer1_Timer()
{
    Form1::defaultInstance().Load();
    Form2::defaultInstance().setVisible(false);
    Form1::defaultInstance().Show();
    Timer1->stop();
    Form2::defaultInstance().Unload();
}
