// Choosing the service's addresses: built-in, settings file, override and service directory.

#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_transport.h"
#include "records/address_cipher.h"
#include "web/service_addresses.h"

namespace trilane::web {
namespace {

using testing::FakeTransport;
using namespace std::chrono_literals;

std::string Settings(std::string_view plain) {
  return EncipherAddress(plain, kSettingsAddressKey);
}
std::string Account(std::string_view plain) {
  return EncipherAddress(plain, kAccountAddressKey);
}

// Clears the override and the environment around each test.
struct ServiceAddressesTest : ::testing::Test {
  void SetUp() override {
    SetServiceOverride(std::nullopt);
    unsetenv(kServiceEnvironment);
    unsetenv(kPhotoUploadEnvironment);
  }
  void TearDown() override { SetUp(); }
};

TEST_F(ServiceAddressesTest, DirectoryKeysRunToTheNextHash) {
  const std::string dir = "StatPath=abc#AccPath:def#\r\nWTGamesPatt=ghi\r\n";
  EXPECT_EQ(LookupDirectoryKey(dir, "StatPath"), "abc");
  EXPECT_EQ(LookupDirectoryKey(dir, "AccPath"), "def");      // any one separator character
  EXPECT_EQ(LookupDirectoryKey(dir, "WTGamesPatt"), "ghi");  // no "#": to the end
  EXPECT_EQ(LookupDirectoryKey(dir, "WTGamesPath"), std::nullopt);
  EXPECT_EQ(LookupDirectoryKey("StatPath", "StatPath"), "");
}

TEST_F(ServiceAddressesTest, DirectoryReplacesDecipherableAddressesAndPauses) {
  ServiceAddresses a = BuiltInAddresses();
  const ServiceAddresses before = a;
  const std::string dir = "StatPath=" + Settings("http://s.example/stats") +
                          "#AccPath=" + Account("http://a.example/acc") +
                          "#WTGamesPatt=" + Settings("http://w.example/top") + "#CTGamesPause#";
  ApplyServiceDirectory(a, dir);
  EXPECT_EQ(a.statsScript, "http://s.example/stats");
  EXPECT_EQ(a.accountScript, "http://a.example/acc");
  EXPECT_EQ(a.worldTopScript, "http://w.example/top");
  EXPECT_TRUE(a.worldTopAvailable);
  EXPECT_FALSE(a.chatAvailable);
  EXPECT_EQ(a.tourneyScript, before.tourneyScript);

  // Paused world top ten keeps its address; a value that does not decipher is ignored; a
  // value enciphered with another group's key does not decipher to an address.
  ServiceAddresses b = BuiltInAddresses();
  ApplyServiceDirectory(b, "WTGamesPause#WTGamesPatt=" + Settings("http://w.example/top") +
                               "#StatPath=!!notbase64#AccPath=" + Settings("http://a.example/") +
                               "#");
  EXPECT_FALSE(b.worldTopAvailable);
  EXPECT_TRUE(b.chatAvailable);
  EXPECT_EQ(b.worldTopScript, before.worldTopScript);
  EXPECT_EQ(b.statsScript, before.statsScript);
  EXPECT_EQ(b.accountScript, before.accountScript);

  ServiceAddresses c = BuiltInAddresses();
  ApplyServiceDirectory(c, std::nullopt);  // the fetch failed
  EXPECT_EQ(c, before);
}

TEST_F(ServiceAddressesTest, BuiltInIsTheReferenceServiceHere) {
  const ServiceAddresses a = BuiltInAddresses();
  EXPECT_EQ(a.serviceDirectory, "http://127.0.0.1:8094/directory.txt");
  EXPECT_EQ(a.accountScript, "http://127.0.0.1:8094/scripts/account");
  EXPECT_EQ(a.statsScript, "http://127.0.0.1:8094/scripts/stats");
  EXPECT_EQ(a.worldTopScript, "http://127.0.0.1:8094/scripts/worldtop");
  EXPECT_EQ(a.tourneyScript, "http://127.0.0.1:8094/scripts/tourney");
  EXPECT_EQ(a.avatarFolder, "http://127.0.0.1:8094/photos/");
  EXPECT_EQ(a.addressEcho, "http://127.0.0.1:8094/scripts/myip");
  EXPECT_EQ(a.photoUpload.host, "127.0.0.1");
}

TEST_F(ServiceAddressesTest, StartUpChoiceUsesSettingsThenDirectory) {
  TSettings s = DefaultSettings();
  s.TopTenScriptPath = Settings("http://w.example/top");
  s.StatsScriptPath = "broken";
  FakeTransport t;
  t.Answer("AccPath=" + Account("http://a.example/acc") + "#");
  const ServiceAddresses a = ChooseAddresses(t, &s, 2000ms);
  ASSERT_EQ(t.sent.size(), 1u);
  EXPECT_FALSE(t.sent[0].post);
  EXPECT_EQ(t.sent[0].request.url, "http://127.0.0.1:8094/directory.txt");
  EXPECT_EQ(a.worldTopScript, "http://w.example/top");
  EXPECT_EQ(a.statsScript, "http://127.0.0.1:8094/scripts/stats");  // broken: built-in kept
  EXPECT_EQ(a.accountScript, "http://a.example/acc");

  FakeTransport down;  // no directory
  const ServiceAddresses b = ChooseAddresses(down, nullptr, 2000ms);
  EXPECT_EQ(b, BuiltInAddresses());
}

TEST_F(ServiceAddressesTest, OverrideNamesAnotherServiceAndWinsOverTheEnvironment) {
  setenv(kServiceEnvironment, "http://env.example:9000/dir.txt", 1);
  TSettings s = DefaultSettings();
  s.TopTenScriptPath = Settings("http://w.example/top");
  FakeTransport t;
  ServiceAddresses a = ChooseAddresses(t, &s, 2000ms);
  EXPECT_EQ(t.sent.back().request.url, "http://env.example:9000/dir.txt");
  EXPECT_EQ(a.worldTopScript, "http://env.example:9000/scripts/worldtop");  // not the settings'
  EXPECT_EQ(a.accountScript, "http://env.example:9000/scripts/account");

  SetServiceOverride("club.example:8100/directory.txt");
  t.Answer("StatPath=" + Settings("http://club.example:8100/other-stats") + "#");
  a = ChooseAddresses(t, &s, 2000ms);
  EXPECT_EQ(t.sent.back().request.url, "http://club.example:8100/directory.txt");
  EXPECT_EQ(a.statsScript, "http://club.example:8100/other-stats");
  EXPECT_EQ(a.tourneyScript, "http://club.example:8100/scripts/tourney");
  EXPECT_EQ(a.photoUpload.host, "club.example");

  setenv(kPhotoUploadEnvironment, "ftp://me:secret@photos.example:2100/pics", 1);
  a = ChooseAddresses(t, &s, 2000ms);
  EXPECT_EQ(a.photoUpload, (FtpAccount{"photos.example", 2100, "me", "secret", "/pics"}));
}

TEST_F(ServiceAddressesTest, AddressParsing) {
  EXPECT_EQ(ServiceOrigin("http://h:1/a/b"), "http://h:1");
  EXPECT_EQ(ServiceOrigin("h"), "http://h");
  EXPECT_EQ(ServiceOrigin("http://[::1]:8094/x"), "http://[::1]:8094");
  EXPECT_EQ(ServiceOrigin("http:///x"), std::nullopt);
  EXPECT_EQ(ServiceOrigin(""), std::nullopt);
  EXPECT_EQ(ParseFtpAddress("ftp://h"), (FtpAccount{"h", 21, "", "", "/"}));
  EXPECT_EQ(ParseFtpAddress("ftp://h:0/"), std::nullopt);
  EXPECT_EQ(ParseFtpAddress("ftp://h:99999/"), std::nullopt);
  EXPECT_EQ(ParseFtpAddress("http://h/"), std::nullopt);
}

}  // namespace
}  // namespace trilane::web
