#pragma once
// Small sh scripts in a temporary folder, run as real child programs by the launcher tests,
// and a check that a process has gone (a zombie counts as still there).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

class ChildScripts {
public:
    // Writes the script and gives the command line that runs it: sh "<path>".
    QString command(const QString& name, const QByteArray& body) {
        const QString path = folder.filePath(name + ".sh");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(body);
        file.close();
        return QString("sh \"%1\"").arg(path);
    }
    // Writes a data file and gives its path.
    QString data(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder;
};

// True while a process of that id exists and is not a zombie.
inline bool processAlive(long pid) {
    if (pid <= 0)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// True once no process of that id exists any more, not even as a zombie (waiting up to 2 s).
inline bool processGone(long pid) {
    for (int i = 0; i < 400; ++i) {
        if (!QFile::exists(QString("/proc/%1").arg(pid)))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}
