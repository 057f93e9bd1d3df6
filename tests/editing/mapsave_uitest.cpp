// "Save" of the main window and a map file that another program changed
// after the editor read it.

#include "journalpainting.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/filebytes.h"
#include "tests/support/scripteddialogs.h"

#include "sampleworld/clientart.h"
#include "sampleworld/clientcontainer.h"
#include "sampleworld/clientworld.h"
#include "sampleworld/samplemaps.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using namespace journaltest;

namespace
{

const QString kSaveOverQuestion =
    "The map file was changed on disk after it was loaded. Save over those changes?";
constexpr MapCell kOther{0x0003, -5};

// The map file with cell (9, 9) holding kOther, as another program leaves it.
Bytes otherWritersMap(const fs::path& map)
{
    MapImage image = MapImage::load(map);
    image.WriteCell(9, 9, kOther);
    const fs::path scratch = map.parent_path() / "other.mul";
    image.save(scratch);
    const Bytes bytes = readFile(scratch);
    fs::remove(scratch);
    return bytes;
}

// A file system's clock may be coarser than a test's steps are apart.
void markWrittenLater(const fs::path& file)
{
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
}

class MapSaveWindow : public ::testing::Test
{
protected:
    void SetUp() override { prepareSandbox(tmp.path()); }

    fs::path map() const { return mapFile(tmp.path()); }

    std::unique_ptr<GCMapEditForm> startEditorWithMap() const
    {
        auto form = std::make_unique<GCMapEditForm>();
        form->resize(1000, 700);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();
        loadMap(*form, tmp.path());
        EXPECT_TRUE(form->hasCellAccess());
        return form;
    }

    static void save(GCMapEditForm& form)
    {
        QTest::mouseClick(form.findChild<QPushButton*>("btnSave"), Qt::LeftButton);
    }

    EditorSandbox tmp;
    ScriptedDialogs::Scope dialogs;
};

TEST_F(MapSaveWindow, SaveAsksBeforeWritingOverAChangedFile)
{
    struct Change {
        const char* name;
        void (*apply)(const fs::path& map);
    };
    const Change changes[] = {
        {"written in place, same size",
         [](const fs::path& map) {
             const Bytes other = otherWritersMap(map);
             std::fstream(map, std::ios::in | std::ios::out | std::ios::binary)
                 .write(reinterpret_cast<const char*>(other.data()),
                        static_cast<std::streamsize>(other.size()));
             markWrittenLater(map);
         }},
        // Only which file it is tells this one apart.
        {"replaced, same size and time",
         [](const fs::path& map) {
             const Bytes other = otherWritersMap(map);
             const fs::path next = map.parent_path() / "next.mul";
             std::ofstream(next, std::ios::binary)
                 .write(reinterpret_cast<const char*>(other.data()),
                        static_cast<std::streamsize>(other.size()));
             fs::last_write_time(next, fs::last_write_time(map));
             fs::rename(next, map);
         }},
        {"grown", [](const fs::path& map) { fs::resize_file(map, fs::file_size(map) + 196); }},
    };
    for (const Change& change : changes) {
        for (const Dialogs::Answer answer : {Dialogs::Answer::No, Dialogs::Answer::Yes}) {
            const bool yes = answer == Dialogs::Answer::Yes;
            SCOPED_TRACE(std::string(change.name) + (yes ? ", Yes" : ", No"));
            prepareSandbox(tmp.path());
            dialogs->questions.clear();
            auto form = startEditorWithMap();
            paintCells(*form, {kPaintedCells[0]});
            change.apply(map());
            const Bytes othersFile = readFile(map());

            dialogs->answers = {answer};
            save(*form);
            EXPECT_EQ(dialogs->questions, QStringList{kSaveOverQuestion});
            EXPECT_EQ(form->mapModified(), !yes);
            if (!yes) {
                EXPECT_EQ(readFile(map()), othersFile);
            } else {
                EXPECT_EQ(
                    MapImage::load(map()).ReadCell(kPaintedCells[0].x(), kPaintedCells[0].y()),
                    kPainted);
                // The file is now the one this editor wrote: no question.
                paintCells(*form, {kPaintedCells[1]});
                save(*form);
                EXPECT_EQ(dialogs->questions.size(), 1);
                EXPECT_EQ(
                    MapImage::load(map()).ReadCell(kPaintedCells[1].x(), kPaintedCells[1].y()),
                    kPainted);
            }
            form.reset();
            fs::remove_all(tmp.userDataDir());
        }
    }
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

// Saving on the way out is the same save: declining it keeps the window open.
TEST_F(MapSaveWindow, CloseThatWouldWriteOverAChangedFileCanBeDeclined)
{
    auto form = startEditorWithMap();
    paintCells(*form, {kPaintedCells[0]});
    const Bytes other = otherWritersMap(map());
    std::ofstream(map(), std::ios::binary)
        .write(reinterpret_cast<const char*>(other.data()),
               static_cast<std::streamsize>(other.size()));
    markWrittenLater(map());

    dialogs->answers = {Dialogs::Answer::Yes, Dialogs::Answer::No};
    form->close();
    EXPECT_EQ(dialogs->questions,
              (QStringList{"The map has unsaved changes. Save them?", kSaveOverQuestion}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->mapModified());
    EXPECT_EQ(readFile(map()), other);
}

// A map read again (by "Load", or after a map tool wrote it) is the file the
// next "Save" may write over unasked.
TEST_F(MapSaveWindow, ReadingTheMapAgainTakesItAsItIsNow)
{
    struct Case {
        const char* name;
        void (*readAgain)(GCMapEditForm& form, const fs::path& sandbox);
    };
    const Case cases[] = {
        {"Load", [](GCMapEditForm& form, const fs::path& sandbox) { loadMap(form, sandbox); }},
        {"a map tool wrote it",
         [](GCMapEditForm& form, const fs::path& sandbox) {
             form.mapFilesWritten({mapFile(sandbox)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSandbox(tmp.path());
        auto form = startEditorWithMap();
        const Bytes other = otherWritersMap(map());
        std::ofstream(map(), std::ios::binary)
            .write(reinterpret_cast<const char*>(other.data()),
                   static_cast<std::streamsize>(other.size()));
        markWrittenLater(map());
        c.readAgain(*form, tmp.path());
        ASSERT_EQ(form->gameFiles()->map.ReadCell(9, 9), kOther);

        paintCells(*form, {kPaintedCells[0]});
        save(*form);
        EXPECT_TRUE(dialogs->questions.isEmpty()) << dialogs->questions.join("\n").toStdString();
        EXPECT_FALSE(form->mapModified());
        const MapImage saved = MapImage::load(map());
        EXPECT_EQ(saved.ReadCell(kPaintedCells[0].x(), kPaintedCells[0].y()), kPainted);
        EXPECT_EQ(saved.ReadCell(9, 9), kOther);
        form.reset();
        fs::remove_all(tmp.userDataDir());
    }
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

} // namespace

// A game folder laid out as current clients ship it: the art in its
// container, the map only as its container with the block beyond the map.
// A paint, an undo and a save change the painted cell's bytes inside the
// container's map entries and nothing else.
TEST_F(MapSaveWindow, AClientFolderLoadsAndSavesInsideTheMapsContainer)
{
    const fs::path client = tmp.path() / "client";
    fs::create_directories(client);
    for (const char* name : {"texidx.mul", "texmaps.mul", "radarcol.mul"})
        fs::copy_file(gameDir(tmp.path()) / name, client / name);
    const ByteBuffer art =
        sampleworld::buildClientArtContainer(readWholeGameFile(gameDir(tmp.path()) / "artidx.mul"),
                                             readWholeGameFile(gameDir(tmp.path()) / "art.mul"));
    std::ofstream(client / "artLegacyMUL.uop", std::ios::binary)
        .write(reinterpret_cast<const char*>(art.data()), static_cast<std::streamsize>(art.size()));
    const MapVariant& variant = sampleworld::clientVariant(0);
    const fs::path map = sampleworld::writeClientMap(client / "map0LegacyMUL.uop", variant);
    Bytes expected = [&] {
        const auto bytes = sampleworld::withClientExtraBlock(sampleworld::buildMapBytes(variant));
        return Bytes(bytes.begin(), bytes.end());
    }();

    GCMapEditForm form;
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* mapEdit = form.findChild<QLineEdit*>("MapEdit");
    auto* gameEdit = form.findChild<QLineEdit*>("UOPathEdit");
    gameEdit->setText(qpath(client));
    mapEdit->setText(qpath(map));
    for (QLineEdit* field : {mapEdit, gameEdit})
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(0, 128, 0))
            << field->objectName().toStdString();
    EXPECT_EQ(form.findChild<QLabel*>("MapInfo")->text(), "Mondains Legacy");
    EXPECT_EQ(form.findChild<QLabel*>("MapSize")->text(), "7168x4096");
    QTest::mouseClick(form.findChild<QPushButton*>("btnLoad"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.hasCellAccess());

    paintCells(form, {kPaintedCells[0], kPaintedCells[1]});
    form.findChild<QAction*>("TlUndo")->trigger();
    save(form);
    const QPoint kept = kPaintedCells[0];
    const std::uint64_t at = CellOffset(kept.x(), kept.y(), variant.blockHeight);
    expected[at] = kPainted.tileId & 0xFF;
    expected[at + 1] = kPainted.tileId >> 8;
    expected[at + 2] = static_cast<std::uint8_t>(kPainted.altitude);
    const ByteBuffer container = sampleworld::buildClientMapContainer(expected, 0);
    EXPECT_TRUE(readFile(map) == Bytes(container.begin(), container.end()));
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}
