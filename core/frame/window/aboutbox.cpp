#include "aboutbox.h"

#include "appicon.h"
#include "controls.h"
#include "drawnpicture.h"
#include "fixedclient.h"
#include "focusmark.h"
#include "fonts.h"
#include "projectinfo.h"
#include "twips.h"
#include "windowplacement.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

AboutBox::AboutBox(const QColor &accent, int seriesNumber, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About Corvanta Editor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(AppIcon::icon(QColor(0xC8, 0xA0, 0x3C)));
    setModal(true);
    Controls::setColours(this, Qt::black, Qt::white);
    // The controls stand on a client area of the box's size, which stays centred where the
    // window system makes the box larger.
    auto *client = new QWidget(this);
    client->setFixedSize(twips(4620), twips(3405));
    if (FixedClient::windowSizeMayBeFixed())
        setFixedSize(client->size());
    else
        setMinimumSize(client->size());
    resize(client->size());
    FixedClient::keepCentred(client, [this] { return rect(); });

    // The title keeps its place whatever display face the system has: each release and
    // each system brings its own, and a wider one would run under the emblem.
    auto *title = new QLabel(tr("Corvanta Editor"), client);
    title->setObjectName(QStringLiteral("lblAbout(0)"));
    const QRect titlePlace = twipsRect(120, 120, 3540, 555);
    title->setFont(fittedFont(Fonts::display(26.25), title->text(), titlePlace.width()));
    Controls::setColours(title, Qt::black, Qt::white);
    title->setGeometry(titlePlace);

    auto *picture = new DrawnPicture(
        [accent](QPainter &painter, const QRectF &area) { AppIcon::draw(painter, area, accent); },
        client);
    picture->setObjectName(QStringLiteral("imgAbout"));
    picture->setAccessibleName(tr("Corvanta Editor emblem"));
    picture->setAccessibleDescription(tr("A compass rose on a disc"));
    picture->setGeometry(twipsRect(4080, 120, 480, 480));

    // A reader speaks a dialog's description as the dialog opens, and of a box only the line
    // at its caret: so the credits are heard whole at once, and line by line in the box.
    setAccessibleDescription(creditsText(seriesNumber));
    auto *credits = new QPlainTextEdit(creditsText(seriesNumber), client);
    credits->setObjectName(QStringLiteral("txtAbout"));
    // The box takes the focus when the About box opens, so a reader says its name first.
    credits->setAccessibleName(tr("Credits"));
    credits->setReadOnly(true);
    credits->setFrameShape(QFrame::NoFrame);
    credits->setFont(Fonts::display(9.75));
    credits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Controls::setColours(credits, Qt::black, Qt::white);
    credits->setGeometry(twipsRect(120, 960, 4455, 3135));
    FocusMark::attach(credits);
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // QDialog places itself by a guess at its frame; the owner's frame and its own are known
    // only once the window manager has framed them.
    WindowPlacement::centreOnFrame(this, [this] {
        const QWidget *owner = parentWidget();
        return owner ? owner->window()->frameGeometry() : frameGeometry();
    });
}

QFont AboutBox::fittedFont(QFont font, const QString &text, int width)
{
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    // Stretch is a percentage of the normal width, and the text's width grows with it.
    int atLeast = 1;
    int atMost = 99;
    while (atLeast < atMost) {
        const int middle = (atLeast + atMost + 1) / 2;
        font.setStretch(middle);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            atLeast = middle;
        else
            atMost = middle - 1;
    }
    font.setStretch(atLeast);
    return font;
}

QString AboutBox::creditsText(int seriesNumber)
{
    return tr("Save-state editors for a seafaring adventure\n"
              "Programming: the Corvanta editors team\n"
              "Offsets: charted by the Corvanta editors team\n"
              "Corvanta Editor series, no. %1\n"
              "\n"
              "Keep a copy of your save state before you edit it, and load it in your "
              "emulator only after saving here.\n"
              "\n"
              "Contact: through the project's web page\n"
              "%2")
        .arg(seriesNumber)
        .arg(projectWebAddress());
}
