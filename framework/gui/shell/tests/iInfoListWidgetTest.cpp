// The information list: log files read line by line, lines added through the slots, the type
// filter and the counters.

#include "framework/gui/shell/iInfoListWidget.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <vector>

namespace {

// The file is closed, and so flushed, when the local QFile goes out of scope on return; the widget
// can then read the full content. A failed open is reported but does not stop the test.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The result is null for a row outside the list or for an item of another class, so a caller that
// is not sure of the row has to check before it dereferences.
iInfoListWidgetItem* itemAt(iInfoListWidget& list, int row) {
    return dynamic_cast<iInfoListWidgetItem*>(list.item(row));
}

// QIcon has no comparison of its own, so both icons are rendered at 32 by 32 and their pixels
// compared.
bool sameIcon(const QIcon& icon, const char* path) {
    return icon.pixmap(32, 32).toImage() == QIcon(path).pixmap(32, 32).toImage();
}

// Turns the recorded arguments into (counter index, new count) pairs, so that one comparison
// checks the number of signals, their order and their values.
std::vector<std::pair<int, int>> counterSignals(const QSignalSpy& spy) {
    std::vector<std::pair<int, int>> out;
    for (const QList<QVariant>& arguments : spy)
        out.emplace_back(arguments.at(0).toInt(), arguments.at(1).toInt());
    return out;
}

TEST(iInfoListWidget, LogLinesBecomeEntriesOfTheirType) {
    // One log line and the entry it must give. number1 is 64 bits wide because one row carries
    // 9876543210123, which does not fit in an int.
    struct Row {
        QByteArray line;
        QString text; // of the entry
        int flag;
        qint64 number1;
        int number2;
    };
    const QString longLine = QString(1200, 'x');
    const QString accented = QString(600, QChar(0x00E8)); // 1200 bytes in UTF-8
    // A line splits at its colons into two numbers, a type and a text, and the entry keeps the
    // whole line without its line end. Empty fields are skipped and blanks in the type ignored:
    // "3::9: Atten zione : x : y" gives 3, 9 and flag 2. With too few fields, as in "1:Errore",
    // the numbers are -1 and 0 and the flag is 4. Numbers that do not parse, as in "a:b:Errore:z",
    // give 0 and 0 but the type still counts. An unknown type such as "Boh" falls to flag 4.
    const std::vector<Row> rows = {
        {"12:4: Errore :text\n", "12:4: Errore :text", 1, 12, 4},
        {"una riga senza due punti\n", "una riga senza due punti", 4, -1, 0},
        {"7:8:Warning:w\n", "7:8:Warning:w", 2, 7, 8},
        {"3::9: Atten zione : x : y\r\n", "3::9: Atten zione : x : y", 2, 3, 9},
        {"5:6:Boh:testo\n", "5:6:Boh:testo", 4, 5, 6},
        {"a:b:Errore:z\n", "a:b:Errore:z", 1, 0, 0},
        {"1:Errore\n", "1:Errore", 4, -1, 0},
        {"9876543210123:2:Informazione:i\n", "9876543210123:2:Informazione:i", 4, 9876543210123LL, 2},
    };
    QByteArray file;
    for (const Row& row : rows)
        file += row.line;
    // The two long lines come last, so the index of a row above is also the index of its entry.
    file += longLine.toUtf8() + "\n" + accented.toUtf8() + "\n";

    QTemporaryDir folder;
    iInfoListWidget list(nullptr, writeFile(folder.filePath("log.txt"), file));
    EXPECT_EQ(list.getFile(), folder.filePath("log.txt"));
    // The eight rows give one entry each. Each long line is 1200 bytes and is cut into pieces of
    // 510, 510 and 180, hence 3 + 3 and 14 entries in all.
    ASSERT_EQ(list.count(), static_cast<int>(rows.size()) + 3 + 3);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        SCOPED_TRACE(rows[i].line.toStdString());
        iInfoListWidgetItem* item = itemAt(list, i);
        // Stops the test here, since the checks below dereference the item.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), rows[i].text);
        EXPECT_EQ(item->getTypeFlag(), rows[i].flag);
        EXPECT_EQ(item->getNumber1(), rows[i].number1);
        EXPECT_EQ(item->getNumber2(), rows[i].number2);
        EXPECT_TRUE(sameIcon(item->icon(), rows[i].flag == 1   ? ":/images/critical.png"
                                           : rows[i].flag == 2 ? ":/images/warning.png"
                                                               : ":/images/info.png"));
    }
    // A line longer than 510 characters gives several entries that together hold it; a
    // character on a boundary stays whole.
    const int first = static_cast<int>(rows.size());
    // This line is plain ASCII, so its 510 characters are also 510 bytes.
    EXPECT_EQ(list.item(first)->text().size(), 510);
    EXPECT_EQ(list.item(first)->text() + list.item(first + 1)->text() + list.item(first + 2)->text(), longLine);
    QString joined;
    for (int i = first + 3; i < list.count(); ++i) {
        // Measured in bytes, not characters: at two bytes for each è, a full piece holds 255 of
        // them.
        EXPECT_LE(list.item(i)->text().toUtf8().size(), 510);
        joined += list.item(i)->text();
    }
    EXPECT_EQ(joined, accented);
    // Counter 0 belongs to flag 1, counter 1 to flag 2 and counter 2 to flag 4. Rows 0 and 5 are
    // errors, rows 2 and 3 warnings, and the other ten entries, the six long pieces included, are
    // information.
    EXPECT_EQ(list.getCounter(0), 2);
    EXPECT_EQ(list.getCounter(1), 2);
    EXPECT_EQ(list.getCounter(2), list.count() - 4);
}

TEST(iInfoListWidget, TheSlotsAddLinesByTypeCode) {
    iInfoListWidget list;
    // A spy records from its construction on, so it has to exist before the first line is added.
    QSignalSpy counters(&list, &iInfoListWidget::counterChanged);
    // Pairs of code passed and flag expected. The codes run against the flags: 0 is information, 1
    // a warning, 2 an error, and the values outside that range, 7 and -1, are taken as errors too.
    const std::pair<int, int> codes[] = {{0, 4}, {1, 2}, {2, 1}, {7, 1}, {-1, 1}};
    for (auto [code, flag] : codes)
        list.slotAddItem(code, "messaggio " + std::to_string(code) + " è");
    list.slotAddErrorItem("e");
    list.slotAddWarningItem("w");
    list.slotAddInfoItem("i");
    ASSERT_EQ(list.count(), 8);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(itemAt(list, i)->getTypeFlag(), codes[i].second) << "code " << codes[i].first;
        // Lines added through a slot carry 0 as first number, where an unparsed line of a file
        // carries -1.
        EXPECT_EQ(itemAt(list, i)->getNumber1(), 0);
        EXPECT_EQ(itemAt(list, i)->getNumber2(), 0);
    }
    // The slot takes a std::string of UTF-8 bytes; read as Latin-1, the è would come out as two
    // characters.
    EXPECT_EQ(list.item(0)->text(), QString::fromUtf8("messaggio 0 è"));
    EXPECT_EQ(itemAt(list, 5)->getTypeFlag(), 1);
    EXPECT_EQ(itemAt(list, 6)->getTypeFlag(), 2);
    EXPECT_EQ(itemAt(list, 7)->getTypeFlag(), 4);
    // One signal for each added line, with the count after the addition. Codes 2, 7 and -1 and
    // then slotAddErrorItem all raise counter 0, so it goes from 1 to 4.
    EXPECT_EQ(counterSignals(counters), (std::vector<std::pair<int, int>>{
                                            {2, 1}, {1, 1}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {2, 2}}));
    QSignalSpy afterClear(&list, &iInfoListWidget::counterChanged);
    list.clearAll();
    EXPECT_EQ(list.count(), 0);
    // Clearing announces the three counters at zero in index order.
    EXPECT_EQ(counterSignals(afterClear), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST(iInfoListWidget, TheFilterHidesTypesButEveryLineIsCounted) {
    iInfoListWidget list;
    EXPECT_EQ(list.getFlags(), 7);
    list.slotAddErrorItem("e");
    // 5 is 1 + 4: errors and information are shown, warnings (2) are filtered out.
    list.setFlags(5);
    QSignalSpy counters(&list, &iInfoListWidget::counterChanged);
    list.slotAddWarningItem("w");
    ASSERT_EQ(list.count(), 2);
    EXPECT_TRUE(list.item(1)->isHidden()) << "added hidden";
    EXPECT_FALSE(list.item(0)->isHidden());
    // The counter rises although the line is hidden, since the filter acts on display and not on
    // counting.
    EXPECT_EQ(counterSignals(counters), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_FALSE(list.isFlagSet(2));
    // The argument is a bit mask and one common bit is enough: with flags 5, the mask 3 shares bit
    // 1.
    EXPECT_TRUE(list.isFlagSet(3));

    QSignalSpy flags(&list, &iInfoListWidget::flagsChanged);
    // Changing a flag also applies the filter to lines already in the list, so the hidden warning
    // appears.
    list.setFlag(2, true);
    EXPECT_FALSE(list.item(1)->isHidden());
    list.setFlag(2, true); // already set: still announced
    EXPECT_EQ(flags.count(), 2);
    EXPECT_EQ(list.getFlags(), 7);
    list.setFlag(1, false);
    EXPECT_TRUE(list.item(0)->isHidden());
    EXPECT_FALSE(list.item(1)->isHidden());
    // Clearing bit 1 from 7 leaves 6, and the other two bits are untouched.
    EXPECT_EQ(list.getFlags(), 6);
    // The filter stays across a reset.
    list.clearAll();
    list.slotAddErrorItem("e2");
    EXPECT_TRUE(list.item(0)->isHidden());
}

TEST(iInfoListWidget, SetFileResetsTheCountersFirstAndOpensAnyFileName) {
    QTemporaryDir folder;
    // The accents and spaces are in the folder names as well as in the file name, so a wrong
    // conversion anywhere in the path would leave the list empty.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QString::fromUtf8("Perché più/città")));
    const QString path = writeFile(folder.filePath(QString::fromUtf8("Perché più/città/calcolo è.log")),
                                   "1:1:Errore:primo\n2:2:Informazione:secondo\n");
    iInfoListWidget list;
    // Leaves a warning counted at 1, so that the reset done by setFile has something to clear.
    list.slotAddWarningItem("prima");
    QSignalSpy counters(&list, &iInfoListWidget::counterChanged);
    list.setFile(path);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "1:1:Errore:primo");
    // The three zeros come before the counts of the new lines. In the other order, a listener
    // would end up showing 0 for a list that has entries.
    EXPECT_EQ(counterSignals(counters),
              (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}}));

    QSignalSpy missing(&list, &iInfoListWidget::counterChanged);
    list.setFile(folder.filePath("manca.log"));
    EXPECT_EQ(list.count(), 0);
    // A file that cannot be opened still becomes the current file name; the old entries are gone
    // and the counters stay at zero.
    EXPECT_EQ(list.getFile(), folder.filePath("manca.log"));
    EXPECT_EQ(counterSignals(missing), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}}));
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(list.getCounter(index), 0);
}

TEST(iInfoListWidget, Screenshot) {
    QTemporaryDir folder;
    iInfoListWidget list(nullptr, writeFile(folder.filePath("log.txt"),
                                            "1:0: Errore : armatura insufficiente nella sezione 3\n"
                                            "2:0: Attenzione : spinta passiva ridotta\n"
                                            "Calcolo completato\n"));
    // A line added by slot goes after those read from the file, so the picture shows both sources.
    list.slotAddWarningItem("Warning: falda sopra il fondo scavo");
    list.resize(420, 200);
    const QString shots = qEnvironmentVariable("VESK_BINARY_DIR", ".") + "/screenshots";
    QDir().mkpath(shots);
    // Checks that the picture could be written; its content is for a person to look at.
    EXPECT_TRUE(list.grab().save(shots + "/info_list.png"));
}

} // namespace
