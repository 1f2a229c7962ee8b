#include "nameletters.h"

#include <QChar>
#include <QHash>
#include <QList>

#include <algorithm>
#include <bit>
#include <optional>
#include <utility>

namespace NameLetters {
namespace {

// Letters and signs with no decomposition into Latin-1 that have a plain near one there, as
// each is written where the set lacks it. ő and ű have decompositions (o and u with a double
// acute), but the Hungarian reader knows them as ö and ü written long.
const QHash<char32_t, char32_t> &undecomposed()
{
    static const QHash<char32_t, char32_t> table = [] {
        // Each character of a row's first string becomes the one at its place in the second.
        const std::pair<QStringView, QStringView> rows[] = {
            {u"\u0131\u0268\u0237", u"iij"},                            // ı ɨ ȷ
            {u"\u0141\u0142\u013F\u0140", u"LlLl"},                     // Ł ł Ŀ ŀ
            {u"\u0110\u0111\u0126\u0127", u"DdHh"},                     // Đ đ Ħ ħ
            {u"\u0166\u0167\u014A\u014B", u"TtNn"},                     // Ŧ ŧ Ŋ ŋ
            {u"\u01B5\u01B6\u01E4\u01E5", u"ZzGg"},                     // Ƶ ƶ Ǥ ǥ
            {u"\u0180\u0192\u1E9E", u"bf\u00DF"},                       // ƀ ƒ ẞ
            {u"\u0150\u0151\u0170\u0171", u"\u00D6\u00F6\u00DC\u00FC"}, // Ő ő Ű ű
            // What a word processor puts into a pasted name: O’Brien, Saint‑Malo.
            {u"\u2018\u2019\u201A\u201B\u2032", u"'''''"},
            {u"\u201C\u201D\u201E\u2033", u"\"\"\"\""},
            {u"\u2010\u2011\u2012\u2013\u2014\u2015\u2212", u"-------"},
        };
        QHash<char32_t, char32_t> letters;
        for (const auto &[from, to] : rows) {
            Q_ASSERT(from.size() == to.size());
            for (qsizetype i = 0; i < from.size(); ++i)
                letters.insert(from.at(i).unicode(), to.at(i).unicode());
        }
        return letters;
    }();
    return table;
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

QList<char32_t> codePoints(QStringView text)
{
    QList<char32_t> points;
    for (const uint point : text.toUcs4())
        points.append(char32_t(point));
    return points;
}

// The length of the character at `at`: two halves of a surrogate pair, or one.
qsizetype lengthAt(QStringView text, qsizetype at)
{
    return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()
               ? 2
               : 1;
}

std::optional<QChar> oneInSet(const QString &text)
{
    if (text.size() == 1 && text.at(0).unicode() <= 0xFF)
        return text.at(0);
    return std::nullopt;
}

// The base letter with as many of its marks as compose into one Latin-1 character, the
// most marks first; the marks keep their canonical order.
std::optional<QChar> withMarks(char32_t base, const QList<char32_t> &marks)
{
    const qsizetype count = std::min<qsizetype>(marks.size(), 4);
    const unsigned all = (1u << count) - 1;
    for (int size = int(count); size >= 0; --size) {
        for (unsigned subset = all;; --subset) {
            if (std::popcount(subset) == size) {
                QList<char32_t> letter{base};
                for (qsizetype i = 0; i < count; ++i) {
                    if (subset & (1u << i))
                        letter.append(marks.at(i));
                }
                const QString composed = QString::fromUcs4(letter.constData(), letter.size())
                                             .normalized(QString::NormalizationForm_C);
                if (std::optional<QChar> kept = oneInSet(composed))
                    return kept;
            }
            if (subset == 0)
                break;
        }
    }
    return std::nullopt;
}

// One letter with its marks, or a lone mark: its nearest character in Latin-1, if any.
std::optional<QChar> nearestOf(QStringView cluster)
{
    const QString composed = cluster.toString().normalized(QString::NormalizationForm_C);
    if (std::optional<QChar> kept = oneInSet(composed))
        return kept;
    const QList<char32_t> whole = codePoints(composed);
    if (whole.size() == 1 && undecomposed().contains(whole.constFirst()))
        return QChar(char16_t(undecomposed().value(whole.constFirst())));
    // Canonical first, so that a letter keeps its own marks; then the compatibility forms,
    // which give the plain letter of a full-width, long or styled one (Ａ, ſ, 𝐀).
    for (const auto form : {QString::NormalizationForm_D, QString::NormalizationForm_KD}) {
        const QList<char32_t> decomposed = codePoints(composed.normalized(form));
        if (decomposed.isEmpty())
            continue;
        const QList<char32_t> marks = decomposed.sliced(1);
        if (!std::all_of(marks.begin(), marks.end(), isMark))
            continue; // a ligature of two letters or more
        char32_t base = decomposed.constFirst();
        if (isMark(base))
            continue;
        base = undecomposed().value(base, base);
        if (std::optional<QChar> kept = withMarks(base, marks))
            return kept;
    }
    return std::nullopt;
}

} // namespace

Kept nearest(QStringView text, qsizetype cursor)
{
    Kept kept{{}, 0, {}};
    kept.text.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        // A letter, or a sign, and the marks that follow it.
        qsizetype end = start + lengthAt(text, start);
        while (end < text.size() &&
               isMark(codePoints(text.sliced(end, lengthAt(text, end))).constFirst()))
            end += lengthAt(text, end);
        const QStringView cluster = text.sliced(start, end - start);
        if (cluster.size() == 1 && cluster.at(0).unicode() <= 0xFF) {
            kept.text.append(cluster.at(0));
        } else if (std::optional<QChar> near = nearestOf(cluster)) {
            kept.text.append(*near);
        } else {
            const QString shown = cluster.toString().normalized(QString::NormalizationForm_C);
            if (!kept.refused.contains(shown))
                kept.refused.append(shown);
        }
        if (start < cursor)
            kept.cursor = kept.text.size();
        start = end;
    }
    return kept;
}

} // namespace NameLetters
