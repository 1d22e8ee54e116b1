// A client of a local socket for the tests, run as a program of its own (under another user's id):
//   keldray_test_local_client SOCKET LINE
// connects, sends LINE and a line feed, and prints what came back before the other end hung up.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 || std::strlen(argv[1]) >= sizeof(sockaddr_un::sun_path)) return 2;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, argv[1]);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    std::perror("connect");
    return 3;
  }
  // The other end may hang up before the line is out: that is an answer too, an empty one.
  std::signal(SIGPIPE, SIG_IGN);
  const std::string line = std::string(argv[2]) + "\n";
  [[maybe_unused]] const ssize_t sent = ::write(fd, line.data(), line.size());
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
  std::printf("answer: %s", answer.c_str());
  return 0;
}
