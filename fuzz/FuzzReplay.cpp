// The main of a fuzz target in a build without libFuzzer: runs the target over its seeds and
// reproducers, then over the files and folders named on the command line.
//   <target>                      replay the built-in inputs
//   <target> --write-corpus DIR   write the built-in inputs into DIR (a libFuzzer corpus)
//   <target> --write-dict FILE    write a libFuzzer dictionary of the registered class names
//   <target> PATH...              replay these files (or every file in these folders)

#include "fuzz/FuzzTarget.h"

#include "platform/kestrum/Kestrum.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>

namespace {

void run(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--write-corpus") {
        std::filesystem::create_directories(args[1]);
        for (const veskfuzz::Input& input : veskfuzz::inputs()) {
            std::ofstream file(std::filesystem::path(args[1]) / input.name, std::ios::binary | std::ios::trunc);
            file.write(input.bytes.data(), std::streamsize(input.bytes.size()));
        }
        return 0;
    }
    if (args.size() == 2 && args[0] == "--write-dict") {
        std::set<std::string> names;
        Kestrum::getChildrenClassesList("Kestrum", names, true);
        std::ofstream file(args[1], std::ios::trunc);
        for (const std::string& name : names)
            file << '"' << name << "\"\n";
        return 0;
    }
    int passed = 0;
    if (args.empty()) {
        for (const veskfuzz::Input& input : veskfuzz::inputs()) {
            std::cout << "input " << input.name << " (" << input.bytes.size() << " bytes)" << std::endl;
            run(input.bytes);
            ++passed;
        }
    }
    for (const std::string& arg : args) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else {
            files.emplace_back(arg);
        }
        for (const auto& path : files) {
            std::cout << "file " << path.string() << std::endl;
            run(readFile(path));
            ++passed;
        }
    }
    // A failed check aborts before this line.
    std::cout << passed << " passed, 0 failed" << std::endl;
    return 0;
}
