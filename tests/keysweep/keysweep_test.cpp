#include "editor/settings.h"
#include "keysweep/keysweep.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <sstream>
#include <vector>

namespace {

constexpr const char* kHeader = "**********************************\n"
                                "Orvane Glebecraft Registry Cleaner\n"
                                "**********************************\n";

class KeysweepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        storeFile = dir.filePath("store.ini");
        SettingsStore::setIniFile(storeFile);
    }
    void TearDown() override { SettingsStore::setIniFile({}); }

    // Runs the cleaner and returns its output; pauses are recorded, not slept.
    std::string sweep(std::vector<int>& pauses)
    {
        std::ostringstream out;
        EXPECT_EQ(runKeysweep(out, [&](int ms) { pauses.push_back(ms); }), 0);
        return out.str();
    }

    QTemporaryDir dir;
    QString storeFile;
};

TEST_F(KeysweepTest, RunTwiceDeletesThenReportsNothingToDeleteWithPause)
{
    SettingsStore::write(setting::MapPath, "/maps/map0.mul");
    SettingsStore::write(setting::ZoomLevel, "45");

    std::vector<int> pauses;
    EXPECT_EQ(sweep(pauses), std::string(kHeader) + "Items deleted.\n");
    EXPECT_TRUE(pauses.empty());
    EXPECT_FALSE(SettingsStore::exists());
    EXPECT_EQ(SettingsStore::read(setting::MapPath), "");

    EXPECT_EQ(sweep(pauses), std::string(kHeader) + "Items not deleted.\n");
    EXPECT_EQ(pauses, std::vector<int>{3000});
}

TEST_F(KeysweepTest, RemovesNestedGroupsAndLeavesOtherFilesAlone)
{
    {
        QSettings store(storeFile, QSettings::IniFormat);
        store.setValue("UOPath", "/game");
        store.setValue("Sub/Deeper/Deepest/Value", "1");
    }
    const QString neighbour = dir.filePath("other.ini");
    {
        QSettings other(neighbour, QSettings::IniFormat);
        other.setValue("Keep", "yes");
    }

    std::vector<int> pauses;
    EXPECT_EQ(sweep(pauses), std::string(kHeader) + "Items deleted.\n");
    EXPECT_FALSE(QFile::exists(storeFile));
    EXPECT_TRUE(QFile::exists(neighbour));
}

TEST_F(KeysweepTest, ReadingAMissingStoreNeverCreatesIt)
{
    EXPECT_EQ(SettingsStore::read(setting::GamePath), "");
    EXPECT_FALSE(QFile::exists(storeFile));
}

} // namespace
