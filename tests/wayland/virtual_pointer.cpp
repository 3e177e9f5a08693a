// Holds a virtual pointer in a wlroots compositor's seat, so its clients get a wl_pointer.
//
// A headless compositor has no input devices, so its seat offers no pointer and the cursor
// commands of `swaymsg seat` reach no client. Creating one zwlr_virtual_pointer_v1 is enough:
// the compositor then routes its own cursor's buttons to the window under it. Speaks the wire
// protocol directly (a handful of messages), so the test needs no Wayland development files.
// Prints "ready" once the pointer exists and holds it until the compositor goes away.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int fd = -1;

// One request: object, opcode, then 32-bit words (strings are already packed into words).
void send(uint32_t object, uint16_t opcode, const std::vector<uint32_t>& args) {
  std::vector<uint32_t> msg{object, static_cast<uint32_t>((8 + 4 * args.size()) << 16 | opcode)};
  msg.insert(msg.end(), args.begin(), args.end());
  const char* p = reinterpret_cast<const char*>(msg.data());
  size_t left = msg.size() * 4;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n <= 0) {
      perror("virtual_pointer: write");
      std::exit(1);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void pack_string(std::vector<uint32_t>& args, const std::string& s) {
  args.push_back(static_cast<uint32_t>(s.size() + 1));
  std::vector<uint32_t> words((s.size() + 4) / 4, 0);
  // Byte by byte, for a little-endian host as the suite runs on: a plain copy trips the fortified
  // memcpy's false overflow warning.
  for (std::size_t i = 0; i < s.size(); ++i)
    words[i / 4] |= static_cast<uint32_t>(static_cast<unsigned char>(s[i])) << (8 * (i % 4));
  args.insert(args.end(), words.begin(), words.end());
}

std::string unpack_string(const uint32_t* words) {
  return words[0] ? std::string(reinterpret_cast<const char*>(words + 1), words[0] - 1) : "";
}

struct Event {
  uint32_t object = 0;
  uint16_t opcode = 0;
  std::vector<uint32_t> args;
};

bool read_all(void* buf, size_t len) {
  char* p = static_cast<char*>(buf);
  while (len > 0) {
    ssize_t n = read(fd, p, len);
    if (n <= 0) return false;
    p += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

// False when the compositor has closed the connection.
bool next_event(Event& e) {
  uint32_t header[2];
  if (!read_all(header, sizeof header)) return false;
  e.object = header[0];
  e.opcode = static_cast<uint16_t>(header[1] & 0xffff);
  e.args.assign(((header[1] >> 16) - 8) / 4, 0);
  if (!e.args.empty() && !read_all(e.args.data(), e.args.size() * 4)) return false;
  if (e.object == 1 && e.opcode == 0) {  // wl_display.error: the compositor refused a request
    std::fprintf(stderr, "virtual_pointer: protocol error %u: %s\n", e.args[1],
                 unpack_string(&e.args[2]).c_str());
    std::exit(1);
  }
  return true;
}

// wl_display.sync, then everything up to its reply: the compositor has handled what came before.
void roundtrip(uint32_t callback, std::vector<Event>* seen = nullptr) {
  send(1, 0, {callback});
  Event e;
  while (next_event(e)) {
    if (e.object == callback) return;
    if (seen) seen->push_back(e);
  }
  std::fprintf(stderr, "virtual_pointer: the compositor closed the connection\n");
  std::exit(1);
}

}  // namespace

int main() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!display) {
    std::fprintf(stderr, "virtual_pointer: WAYLAND_DISPLAY is not set\n");
    return 2;
  }
  std::string path = display[0] == '/' ? display : std::string(runtime ? runtime : "") + "/" + display;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return 2;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    std::fprintf(stderr, "virtual_pointer: cannot connect to %s\n", path.c_str());
    return 2;
  }

  // Object ids are handed out in order, without gaps, or the compositor refuses them:
  // 1 display, 2 registry, 3 and 7 callbacks, 4 seat, 5 manager, 6 the pointer.
  send(1, 1, {2});  // wl_display.get_registry
  std::vector<Event> globals;
  roundtrip(3, &globals);
  uint32_t seat = 0, manager = 0;
  for (const Event& e : globals) {
    if (e.object != 2 || e.opcode != 0) continue;  // wl_registry.global: name, interface, version
    std::string interface = unpack_string(&e.args[1]);
    if (interface == "wl_seat" && !seat) seat = e.args[0];
    if (interface == "zwlr_virtual_pointer_manager_v1") manager = e.args[0];
  }
  if (!seat || !manager) {
    std::fprintf(stderr, "virtual_pointer: the compositor offers no %s\n",
                 seat ? "zwlr_virtual_pointer_manager_v1" : "wl_seat");
    return 3;
  }
  auto bind = [](uint32_t name, const char* interface, uint32_t id) {
    std::vector<uint32_t> args{name};
    pack_string(args, interface);
    args.push_back(1);  // version
    args.push_back(id);
    send(2, 0, args);
  };
  bind(seat, "wl_seat", 4);
  bind(manager, "zwlr_virtual_pointer_manager_v1", 5);
  send(5, 0, {4, 6});  // create_virtual_pointer(seat, id)
  roundtrip(7);
  std::printf("ready\n");
  std::fflush(stdout);

  Event e;
  while (next_event(e)) {
  }
  return 0;
}
