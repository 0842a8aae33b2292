// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "platform/web/StoredRecords.h"

#include "base/RuntimeFailure.h"
#include "base/SavedRecord.h"
#include "calc/Inputs.h"
#include "support/TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <map>

namespace vorb {
namespace {

// A store in memory that can be told to refuse records, as a full or
// disabled localStorage does.
class MapStore : public RecordStore {
public:
    std::map<std::string, std::string> records;
    std::map<std::string, std::string> notBytes; // held, but no record of bytes
    bool refuse = false;
    int stores = 0;

    int load(const std::string& name, std::string& bytes) override {
        if (notBytes.contains(name)) return EIO;
        const auto found = records.find(name);
        if (found == records.end()) return ENOENT;
        bytes = found->second;
        return 0;
    }
    bool store(const std::string& name, const std::string& bytes) override {
        ++stores;
        if (refuse) return false;
        records[name] = bytes;
        return true;
    }
    void erase(const std::string& name) override { records.erase(name); }
};

const Inputs kInputs{21.4f, 7.125f, 300.0f, 12.5f, 2.75f};

bool sameInputs(const Inputs& a, const Inputs& b) {
    return a.fo == b.fo && a.fx == b.fx && a.R1 == b.R1 && a.R2 == b.R2 && a.Q1 == b.Q1;
}

// The store ends up with exactly the bytes the program writes to its file,
// under the file's name, and nothing else: the temporary stays in memory.
TEST(StoredRecordsTest, ASaveStoresTheFilesBytesUnderItsName) {
    MapStore store;
    StoredRecordFiles files(store);
    writeSavedRecord("vorb1.dat", recordOf(kInputs), files);

    const test::TempDir dir;
    writeSavedRecord(dir / "vorb1.dat", recordOf(kInputs));
    ASSERT_EQ(store.records.size(), 1u);
    EXPECT_EQ(store.records.at("vorb1.dat"), dir.read("vorb1.dat").value());
    EXPECT_EQ(store.stores, 1);

    Inputs read;
    read = inputsFromRecord(readSavedRecord("vorb1.dat", files));
    EXPECT_TRUE(sameInputs(read, kInputs));

    // A second save replaces the record whole.
    writeSavedRecord("vorb1.dat", recordOf(DefaultInputs), files);
    EXPECT_EQ(store.records.at("vorb1.dat"), "100,200,50,50,1\r\n");
}

// A store that refuses the record fails the save as a full disk does; the
// old record stays, and a later save still works.
TEST(StoredRecordsTest, ARefusedRecordFailsTheSaveAndKeepsTheOldOne) {
    MapStore store;
    store.records["vorb1.dat"] = "7,21,300,50,2.5\r\n";
    StoredRecordFiles files(store);
    store.refuse = true;
    EXPECT_THROW(writeSavedRecord("vorb1.dat", recordOf(kInputs), files), RuntimeFailure);
    EXPECT_EQ(store.records.size(), 1u);
    EXPECT_EQ(store.records.at("vorb1.dat"), "7,21,300,50,2.5\r\n");

    store.refuse = false;
    writeSavedRecord("vorb1.dat", recordOf(kInputs), files);
    Inputs read;
    read = inputsFromRecord(readSavedRecord("vorb1.dat", files));
    EXPECT_TRUE(sameInputs(read, kInputs));
}

// No record, a record that is not bytes, and a short record all fail the
// read with the inputs untouched, so the program takes its defaults.
TEST(StoredRecordsTest, AnUnusableRecordLeavesTheInputsAlone) {
    struct Case {
        const char* what;
        void (*prepare)(MapStore&);
    };
    const Case cases[] = {
        {"none", [](MapStore&) {}},
        {"not bytes", [](MapStore& s) { s.notBytes["vorb1.dat"] = "\u2028"; }},
        {"too short", [](MapStore& s) { s.records["vorb1.dat"] = "1,2,3\r\n"; }},
        {"under another name", [](MapStore& s) { s.records["VORB1.DAT"] = "1,2,3,4,5\r\n"; }},
    };
    for (const Case& c : cases) {
        MapStore store;
        c.prepare(store);
        StoredRecordFiles files(store);
        Inputs inputs = kInputs;
        EXPECT_THROW(inputs = inputsFromRecord(readSavedRecord("vorb1.dat", files)), RuntimeFailure)
            << c.what;
        EXPECT_TRUE(sameInputs(inputs, kInputs)) << c.what;
    }
}

// Handles of one kind do not work as the other, and closed ones not at all.
TEST(StoredRecordsTest, HandlesAreCheckedAndClosedOnce) {
    MapStore store;
    store.records["vorb1.dat"] = "1,2,3,4,5\r\n";
    StoredRecordFiles files(store);
    FileOperations::Handle reading{};
    FileOperations::Kind kind{};
    ASSERT_EQ(files.openForReading("vorb1.dat", reading, kind), 0);
    EXPECT_EQ(kind, FileOperations::Kind::regular);
    FileOperations::Handle here{};
    ASSERT_EQ(files.openDirectory(FileOperations::kWorkingDirectory, ".", here), 0);
    FileOperations::Handle writing{};
    ASSERT_EQ(files.openTemporary(here, "vorb1.dat.tmp1", "vorb1.dat", writing), 0);
    EXPECT_EQ(files.openTemporary(here, "vorb1.dat.tmp1", "vorb1.dat", writing), EEXIST);

    std::size_t n = 0;
    unsigned char buffer[4];
    EXPECT_EQ(files.write(reading, "x", n), EBADF);
    EXPECT_EQ(files.read(writing, buffer, n), EBADF);
    EXPECT_EQ(files.read(reading, buffer, n), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), n), "1,2,");

    EXPECT_EQ(files.close(reading), 0);
    EXPECT_EQ(files.close(reading), EBADF);
    EXPECT_EQ(files.read(reading, buffer, n), EBADF);
    EXPECT_EQ(files.rename(here, "vorb1.dat.tmp2", "vorb1.dat"), ENOENT);
    EXPECT_EQ(files.remove(here, "vorb1.dat.tmp1"), 0);
    EXPECT_EQ(files.rename(here, "vorb1.dat.tmp1", "vorb1.dat"), ENOENT);
    EXPECT_EQ(files.closeDirectory(here), 0);
    EXPECT_EQ(store.records.at("vorb1.dat"), "1,2,3,4,5\r\n");
}

// A run that keeps nothing reads the kept record, and its save and what it
// reads after it stay its own: the kept store is never written.
TEST(StoredRecordsTest, AnUnkeptRunReadsButNeverStores) {
    MapStore kept;
    kept.records["vorb1.dat"] = "7,21,300,50,2.5\r\n";
    UnkeptRecords unkept(kept);
    StoredRecordFiles files(unkept);
    EXPECT_EQ(readSavedRecord("vorb1.dat", files)[0], 7.0f);
    writeSavedRecord("vorb1.dat", {9, 21, 300, 50, 2.5f}, files);
    EXPECT_EQ(readSavedRecord("vorb1.dat", files)[0], 9.0f);
    EXPECT_EQ(kept.stores, 0);
    EXPECT_EQ(kept.records.at("vorb1.dat"), "7,21,300,50,2.5\r\n");
    unkept.erase("vorb1.dat");
    std::string bytes;
    EXPECT_EQ(unkept.load("vorb1.dat", bytes), ENOENT);
    EXPECT_EQ(kept.records.size(), 1u);
}

// A run from a shared design reads the design, never the kept record, and
// leaves the kept record alone until its own save, which is kept.
TEST(StoredRecordsTest, ADesignRunReadsTheDesignAndKeepsOnlyItsSave) {
    MapStore kept;
    kept.records["vorb1.dat"] = "7,21,300,50,2.5\r\n";
    DesignRecords design(kept, "14.2,7,50,12.5,3");
    StoredRecordFiles files(design);
    EXPECT_EQ(readSavedRecord("vorb1.dat", files), (SavedValues{14.2f, 7, 50, 12.5f, 3}));
    EXPECT_EQ(readSavedRecord("vorb1.dat", files)[0], 14.2f);
    EXPECT_EQ(kept.stores, 0);
    EXPECT_EQ(kept.records.at("vorb1.dat"), "7,21,300,50,2.5\r\n");

    writeSavedRecord("vorb1.dat", {9, 21, 300, 50, 2.5f}, files);
    EXPECT_EQ(kept.records.at("vorb1.dat"), "9,21,300,50,2.5\r\n");
    EXPECT_EQ(readSavedRecord("vorb1.dat", files)[0], 9.0f);

    // A design that is no record fails the read as a short file does.
    DesignRecords shortDesign(kept, "14.2,7");
    StoredRecordFiles shortFiles(shortDesign);
    EXPECT_THROW(readSavedRecord("vorb1.dat", shortFiles), RuntimeFailure);
}

} // namespace
} // namespace vorb
