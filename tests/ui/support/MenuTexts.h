#pragma once

#include <QAction>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quorint::test {

// A caption as the user reads it: a single "&" marks the next letter, "&&" is a literal "&".
inline QString withoutMnemonic(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// The marked letter in lower case, null when the caption marks none.
inline QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1].toLower();
            }
            ++i;
        }
    }
    return {};
}

// The entries of one menu (or menu bar) that no letter of their own reaches: without a mnemonic,
// or with a letter an earlier entry already holds.
inline QStringList entriesWithoutTheirOwnLetter(const QList<QAction*>& actions) {
    QStringList faults;
    QSet<QChar> taken;
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        const QChar letter = mnemonicOf(action->text());
        if (letter.isNull() || taken.contains(letter)) {
            faults << action->text();
        }
        taken.insert(letter);
    }
    return faults;
}

}  // namespace quorint::test
