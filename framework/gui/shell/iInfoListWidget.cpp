/*
 * Builds list entries from log lines or single messages and shows those whose type is in the
 * current mask. Both routes end in addLine, which turns the type word into an icon and a flag,
 * inserts the item, hides or shows it, and raises the counter of its type. Changing the mask emits
 * flagsChanged, whose slot goes over the existing rows again. Counters follow what was added, not
 * what is visible, so filtering leaves them alone.
 */
#include "framework/gui/shell/iInfoListWidget.h"

#include "framework/gui/shell/AmbrelLibrary.h"

#include <QFile>
#include <QHash>
#include <QIcon>
#include <QTextCodec>
#include <QTextDecoder>

#include <memory>

AMBREL_REGISTER(iInfoListWidget)

namespace {

// The two tables of the type words (untranslated), shared by every list.
QHash<QString, QString>& iconTable() {
    static QHash<QString, QString> table;
    return table;
}

QHash<QString, int>& flagTable() {
    static QHash<QString, int> table;
    return table;
}

// Must run before the first addLine, which looks up both tables; a later list only writes the same
// entries again.
void fillTables() {
    iconTable() = {{"Errore", ":/images/critical.png"},
                   {"Attenzione", ":/images/warning.png"},
                   {"Warning", ":/images/warning.png"},
                   {"Informazione", ":/images/info.png"}};
    flagTable() = {{"Errore", 1}, {"Attenzione", 2}, {"Warning", 2}, {"Informazione", 4}};
}

// Turns a flag bit into an array position: 1 gives 0, 2 gives 1, and 4 takes the default branch to
// 2.
int counterIndex(int typeFlag) {
    switch (typeFlag) {
    case 1:
        return 0;
    case 2:
        return 1;
    default:
        return 2;
    }
}

constexpr int pieceLength = 510;

} // namespace

iInfoListWidgetItem::iInfoListWidgetItem(const QString& text, qint64 number1, int number2, int typeFlag,
                                         QIcon& icon)
    : QListWidgetItem(icon, text), m_number1(number1), m_number2(number2), m_typeFlag(typeFlag) {}

iInfoListWidget::iInfoListWidget(QWidget* parent, const QString& file) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    Q_EMIT flagsChanged();
    setIconSize(QSize(32, 32));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    fillTables();
    setFile(file);
    // The lines loaded above don't need this connection, because addLine applies the mask to each
    // item itself.
    connect(this, &iInfoListWidget::flagsChanged, this, &iInfoListWidget::slotFlagsChanged);
}

iInfoListWidget::~iInfoListWidget() = default;

void iInfoListWidget::resetCounters() {
    for (int index = 0; index < 3; ++index) {
        m_counters[index] = 0;
        Q_EMIT counterChanged(index, 0);
    }
}

void iInfoListWidget::setFile(const QString& path) {
    // Stored before the file is opened, so getFile() returns this path even when reading fails.
    m_file = path;
    resetCounters();
    clear();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // A character that a piece boundary cuts in two goes whole to the next piece.
    std::unique_ptr<QTextDecoder> decoder(QTextCodec::codecForName("UTF-8")->makeDecoder());
    while (!file.atEnd()) {
        const QByteArray piece = file.readLine(pieceLength + 1);
        if (piece.isEmpty())
            break;
        QString text = decoder->toUnicode(piece);
        if (text.endsWith('\n'))
            text.chop(1);
        // The line "12: 3: Errore:disco" gives number1 12, number2 3 and word "Errore", hence flag
        // 1 and counter 0. The parts only classify the entry; its text stays the whole line.
        const QStringList parts = text.split(':', Qt::SkipEmptyParts);
        if (parts.size() >= 3) {
            const qint64 number1 = parts[0].trimmed().toLongLong();
            const int number2 = parts[1].trimmed().toInt();
            QString word = parts[2];
            word.remove(' ');
            addLine(text, number1, number2, word);
        } else {
            addLine(text, -1, 0, QString());
        }
    }
    file.close();
    scrollToBottom();
}

void iInfoListWidget::slotAddItem(int type, const std::string& text) {
    const char* word = type == 0 ? "Informazione" : type == 1 ? "Attenzione" : "Errore";
    addLine(QString::fromStdString(text), 0, 0, word);
    scrollToBottom();
}

void iInfoListWidget::addLine(const QString& text, qint64 number1, int number2, const QString& typeWord) {
    // An unknown or empty word becomes "Informazione", so both lookups below find an entry.
    const QString word = iconTable().contains(typeWord) ? typeWord : QStringLiteral("Informazione");
    const int typeFlag = flagTable().value(word, 4);
    QIcon icon(iconTable().value(word));
    auto* item = new iInfoListWidgetItem(text, number1, number2, typeFlag, icon);
    // The list owns the item from here on. Hiding works only on an item already in a list, so
    // processItemFlag has to come after.
    addItem(item);
    processItemFlag(item);
    incrementCounter(typeFlag);
}

void iInfoListWidget::clearAll() {
    resetCounters();
    clear();
}

void iInfoListWidget::setFlags(int flags) {
    m_flags = flags;
    Q_EMIT flagsChanged();
}

void iInfoListWidget::setFlag(int flag, bool on) {
    if (on)
        m_flags |= flag;
    else
        m_flags &= ~flag;
    Q_EMIT flagsChanged();
}

void iInfoListWidget::slotFlagsChanged() {
    for (int row = 0; row < count(); ++row)
        processItemFlag(static_cast<iInfoListWidgetItem*>(item(row)));
}

void iInfoListWidget::processItemFlag(iInfoListWidgetItem* item) {
    // With mask 5, a warning gives 2 & 5 = 0 and is hidden, while errors (1) and information (4)
    // stay visible.
    if (item)
        item->setHidden((item->getTypeFlag() & m_flags) == 0);
}

void iInfoListWidget::incrementCounter(int typeFlag) {
    const int index = counterIndex(typeFlag);
    // Incremented before the emit, so receivers get the new total.
    Q_EMIT counterChanged(index, ++m_counters[index]);
}
