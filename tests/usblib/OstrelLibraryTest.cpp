/*
 * Checks that OstrelLibrary binds its entry points from a named shared library, and that a failed
 * binding looks like a machine without the driver. Each test binds a file name through the
 * fixture, calls the entry points and then inspects the messages collected from the reporter. The
 * successful case needs fake devices in the temporary folder before the calls; the two failing
 * cases share one set of expectations.
 */
#include "link/ostrel/OstrelLibrary.h"
#include "tests/platform/deviceio/FakeDevice.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <cstring>
#include <memory>

namespace {

using test::FakeDevice;
using test::Packet;

// Binds by name as the program does; the messages the reporter got are kept.
class BibliothequeOstrelTest : public ::testing::Test {
protected:
    void Bind(const std::string& fileName)
    {
        ostrel_ = std::make_unique<loggerlink::OstrelLibrary>(fileName);
        ostrel_->setReporter([this](const QString& message) { messages_ << message; });
    }

    // The second round shows that a failure is lasting: the same neutral results come back, yet
    // the reporter has spoken once in all.
    void ExpectAbsentDriver()
    {
        for (int call = 0; call < 2; ++call) {
            EXPECT_EQ(ostrel_->USB_GetDeviceCount(), 0);
            EXPECT_EQ(ostrel_->USB_GetDeviceUniqueID(0), -1);
            EXPECT_EQ(ostrel_->USB_OpenDevice(0x1A2B), platform::kInvalidHandle);
        }
        EXPECT_EQ(messages_.size(), 1) << messages_.join('\n').toStdString();
    }

    test::TemporaryDeviceFolder folder_;
    std::unique_ptr<loggerlink::OstrelLibrary> ostrel_;
    QStringList messages_;
};

TEST_F(BibliothequeOstrelTest, FindsTheLibraryBesideTheExecutable)
{
    // Plays the control device: request 0x220000 is answered with a count of 1, any other with
    // 0x1A2B plus the index sent, so index 0 gives 0x1A2B.
    FakeDevice control(folder_.path(), "NORVNUSBCTRL", [](const Packet& packet) {
        int32_t index = 0;
        std::memcpy(&index, packet.payload.data(), 4);
        const int32_t value = packet.arg == 0x220000 ? 1 : 0x1A2B + index;
        return std::vector<Packet>{test::IoctlAnswer(0, test::LittleEndian(value))};
    });
    // The name carries the identifier as eight hex digits, matching the one opened below.
    FakeDevice device(folder_.path(), "NRVN_DEV_00001A2B",
                      [](const Packet&) { return std::vector<Packet>{}; });
    Bind("libOstrel.so");
    EXPECT_EQ(ostrel_->USB_GetDeviceCount(), 1);
    EXPECT_EQ(ostrel_->USB_GetDeviceUniqueID(0), 0x1A2B);
    const platform::Handle handle = ostrel_->USB_OpenDevice(0x1A2B);
    EXPECT_NE(handle, platform::kInvalidHandle);
    EXPECT_TRUE(platform::CloseHandle(handle));
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join('\n').toStdString();
}

TEST_F(BibliothequeOstrelTest, MissingLibraryIsReportedOnceAndReadsAsNoDriver)
{
    Bind("libOstrelAbsent.so");
    // The program shows the message in a message box, whose event loop may call again.
    int reentered = -2;
    // The start value -2 is no expected result, so the 0 checked later proves that the nested call
    // ran. It must neither report again nor recurse.
    ostrel_->setReporter([&](const QString& message) {
        messages_ << message;
        reentered = ostrel_->USB_GetDeviceCount();
    });
    ExpectAbsentDriver();
    EXPECT_EQ(reentered, 0);
    EXPECT_TRUE(messages_.value(0).startsWith("Ostrel library not found: libOstrelAbsent.so"))
        << messages_.value(0).toStdString();
}

TEST_F(BibliothequeOstrelTest, MissingEntryPointIsNamed)
{
    // This library does load, and its own count would be 5; expecting 0 shows that a partly bound
    // library is not used at all.
    Bind(TAVRO_OSTREL_INCOMPLETE);
    ExpectAbsentDriver();
    EXPECT_EQ(messages_.value(0),
              QStringLiteral("Entry point USB_OpenDevice missing in " TAVRO_OSTREL_INCOMPLETE));
}

} // namespace
