#include "gamefiles/filename.h"
#include "gamefiles/glebeerror.h"

#include <gtest/gtest.h>

#include <string>

TEST(PlainFileName, OnlyNamesInsideTheirFolderPass)
{
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"ridge", true},
        {"cave rock.v2", true},
        {"..x", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"..\\tilelist.xml", false},
        {"../tilelist.xml", false},
        {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPlainFileName(c.name), c.plain) << c.name;
        if (c.plain) {
            EXPECT_NO_THROW(requirePlainFileName(c.name)) << c.name;
        } else {
            try {
                requirePlainFileName(c.name);
                ADD_FAILURE() << "accepted " << c.name;
            } catch (const GlebeError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "The name \"" + c.name + "\" is not a valid file name.");
            }
        }
    }
}
