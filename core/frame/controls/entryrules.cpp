/*
 * Binds rules to line edits so that their text is corrected as it changes. A number rule rewrites
 * the text to stay within 0..max and then passes the value to a store. Each rule is a child object
 * of its box, run by textChanged or, when a fill changes nothing, by fillBox. The name validator
 * works earlier, correcting the text before textChanged is sent.
 */
#include "entryrules.h"

#include "announcement.h"
#include "fieldkinds.h"
#include "nameletters.h"
#include "numberrules.h"
#include "textroom.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QToolTip>

void ClampEntry(QLineEdit *box, qint64 max)
{
    using namespace NumberRules;
    const double number = numberOfText(box->text());
    // With max 255, a text read as 300 is replaced by the shown form of 255 and one read as -5 by
    // "0". One read as 40 returns early, so nothing is rewritten or announced.
    if (number > static_cast<double>(max))
        box->setText(shownNumber(max));
    else if (number < 0)
        box->setText(QStringLiteral("0"));
    else
        return;
    // A reader speaks what the player types, not the text that replaced it.
    if (box->hasFocus())
        Announcement::tell(box, box->text());
}

ChangeRule::ChangeRule(QLineEdit *box, std::function<void()> rule)
    : QObject(box), m_rule(std::move(rule))
{
    connect(box, &QLineEdit::textChanged, this, &ChangeRule::run);
}

void attachChangeRule(QLineEdit *box, std::function<void()> rule)
{
    // The box is the rule's parent and deletes it. A second call adds another rule and leaves the
    // first in place.
    new ChangeRule(box, std::move(rule));
}

void fillBox(QLineEdit *box, const QString &text)
{
    if (box->text() != text) {
        box->setText(text);
    } else {
        for (const ChangeRule *rule : box->findChildren<ChangeRule *>(Qt::FindDirectChildrenOnly))
            rule->run();
    }
    box->setCursorPosition(0);
}

void attachNumberRule(QLineEdit *box, qint64 max, std::function<void(qint64)> store)
{
    TextRoom::setDigits(box, static_cast<int>(NumberRules::shownNumber(max).size()));
    attachChangeRule(box, [box, max, store = std::move(store)] {
        ClampEntry(box, max);
        // One edit may store twice: with max 255, a text of 300 makes the nested run store 255,
        // and this outer run then stores 255 again.
        if (store)
            store(NumberRules::storedNumber(box->text(), max));
    });
}

NameValidator::NameValidator(QObject *parent, std::function<void(const QStringList &)> refused)
    : QValidator(parent), m_refused(std::move(refused))
{
}

QValidator::State NameValidator::validate(QString &input, int &pos) const
{
    if (FieldKinds::isLatin1(input))
        return Acceptable;
    const NameLetters::Kept kept = NameLetters::nearest(input, pos);
    input = kept.text;
    // Dropped characters shorten the text, so the caret has to move with what was kept.
    pos = int(kept.cursor);
    if (!kept.refused.isEmpty())
        tellRefused(kept.refused);
    return Acceptable;
}

void NameValidator::tellRefused(const QStringList &refused) const
{
    if (m_refused) {
        m_refused(refused);
        return;
    }
    QApplication::beep();
    // With a parent that is no line edit, or none, the beep is the only sign.
    auto *box = qobject_cast<QLineEdit *>(parent());
    if (!box)
        return;
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
                       refusalText(refused, box->maxLength()), box);
}

QString NameValidator::refusalText(const QStringList &refused, int maxLength)
{
    QStringList quoted;
    for (const QString &one : refused)
        quoted.append(u'\u201c' + one + u'\u201d');
    // In short lines, so that the tip fits beside a box on a small screen.
    const QString letters = tr("digits, spaces, punctuation and the letters of Western\n"
                               "European languages (such as \u00e9, \u00f1, \u00e7, \u00f8 "
                               "and \u00df).");
    const QString holds = maxLength < NoMaximum
                              ? tr("It holds at most %1 characters: %2").arg(maxLength).arg(letters)
                              : tr("It holds %1").arg(letters);
    const QString cannot = quoted.size() == 1 ? tr("A name cannot hold %1, nor any letter near it.")
                                              : tr("A name cannot hold %1, nor any letter near "
                                                   "them.");
    return cannot.arg(quoted.join(tr(", "))) + u'\n' + holds;
}
