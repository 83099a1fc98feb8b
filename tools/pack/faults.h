// Everything that is wrong with the assets. Packing goes on after a fault, to report them all.
#pragma once

#include "engine/base/map.h"

#include <string>

namespace Pack {

using namespace Engine;

class Faults {
public:
    // "file: key path: problem". A repeated fault counts once.
    void Add(const std::string& fault) { _faults.Add(fault); }

    // Runs `work` and notes its failure against the file.
    template <class Work> void Check(const std::string& file, Work&& work) {
        try {
            work();
        } catch (const std::exception& failure) {
            Add(file + ": " + failure.what());
        }
    }

    const List<std::string>& All() const { return _faults.Items(); }

    // Something to be told that does not fail the build.
    void Note(const std::string& note) { _notes.Add(note); }
    const List<std::string>& Notes() const { return _notes.Items(); }

private:
    Set<std::string> _faults;
    Set<std::string> _notes;
};

} // namespace Pack
