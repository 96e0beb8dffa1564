#pragma once
// Where the web service lives: the four scripts, the photo folder, the photo upload, the add-on
// folder, the address echo and the service directory, and how they are chosen at start-up.
//
// Built in is the reference club service on this machine (http://127.0.0.1:8094/). A player
// who runs a service of their own names its directory with --service URL or the environment
// variable TRILANE_SERVICE; the scripts then come from that directory, and default to the same
// host's /scripts/account, /scripts/stats, /scripts/worldtop and /scripts/tourney.
//
// The directory is a text file of entries NAME<separator>VALUE#, e.g.
//   StatPath=<enciphered>#AccPath=<enciphered>#WTGamesPatt=<enciphered>#
// A key is found by plain substring search; its value starts one character after the name and
// runs up to the next "#". "StatPath" and "WTGamesPatt" are enciphered with the key of the
// settings-file addresses, "AccPath" with kAccountAddressKey. "WTGamesPause" anywhere pauses
// the world top ten, "CTGamesPause" the chat.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/settings.h"
#include "web/http_transport.h"

namespace trilane::web {

// The key of the account-script address (the "AccPath" entry of the directory).
inline constexpr uint16_t kAccountAddressKey = 0x71C3;

inline constexpr char kDefaultServiceDirectory[] = "http://127.0.0.1:8094/directory.txt";
inline constexpr char kServiceEnvironment[] = "TRILANE_SERVICE";
// ftp://user:password@host:port/folder for a photo upload other than the built-in one.
inline constexpr char kPhotoUploadEnvironment[] = "TRILANE_PHOTO_FTP";

struct ServiceAddresses {
  std::string accountScript;
  std::string statsScript;
  std::string worldTopScript;
  std::string tourneyScript;
  std::string avatarFolder;  // ends with "/"; a photo is folder + nick + ".jpg"
  std::string addonFolder;   // ends with "/"; an add-on library is folder + file name
  std::string addressEcho;   // answers the caller's internet address as plain text
  std::string serviceDirectory;
  FtpAccount photoUpload;
  bool worldTopAvailable = true;
  bool chatAvailable = true;
  bool operator==(const ServiceAddresses&) const = default;
};

// "http://host:port" of an address ("http://" is assumed when the scheme is missing); nothing
// when it names no host.
std::optional<std::string> ServiceOrigin(std::string_view url);

// Every address on the service whose directory is `directoryUrl`, by the reference service's
// paths. Nothing when the address names no host.
std::optional<ServiceAddresses> AddressesUnder(std::string_view directoryUrl);

// The built-in addresses (the reference service on this machine).
ServiceAddresses BuiltInAddresses();

// The value of a directory key, or nothing when the key is absent.
std::optional<std::string> LookupDirectoryKey(std::string_view directory, std::string_view key);

// An enciphered address, deciphered; nothing when it does not decipher to an http(s) address.
std::optional<std::string> DecipherScriptAddress(std::string_view enciphered, uint16_t key);

// Takes over the world-top-ten and statistics addresses of the settings file; an address that
// does not decipher keeps the built-in one.
void ApplySettingsAddresses(ServiceAddresses& addresses, const TSettings& settings);

// Applies a fetched directory (nothing: the fetch failed, which changes nothing).
void ApplyServiceDirectory(ServiceAddresses& addresses, std::optional<std::string_view> directory);

// ftp://user:password@host:port/folder; nothing when it is not such an address.
std::optional<FtpAccount> ParseFtpAddress(std::string_view url);

// The service named by --service, which wins over TRILANE_SERVICE; nothing when neither is set.
void SetServiceOverride(std::optional<std::string> directoryUrl);
std::optional<std::string> ServiceOverride();

// The start-up choice: the built-in or overriding service, the settings file's addresses (not
// when overridden), then the service directory fetched once with a plain GET. A directory that
// cannot be fetched is silent. `settings` may be null (no settings file).
ServiceAddresses ChooseAddresses(HttpTransport& transport, const TSettings* settings,
                                 std::chrono::milliseconds readTimeout);

}  // namespace trilane::web
