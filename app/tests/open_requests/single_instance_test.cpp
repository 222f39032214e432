// The hand-over between processes, with real sockets in a folder of the test.
#include "app/src/open_requests/single_instance.hpp"

#include "app/src/open_requests/message.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

namespace quorvane::app::open_requests {
namespace {

namespace fs = std::filesystem;

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qv-si-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Waits until the queue holds `count` paths, then takes them.
    static std::vector<std::string> wait_for_paths(OpenRequestQueue& queue, std::size_t count) {
        std::vector<std::string> got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.size() < count && std::chrono::steady_clock::now() < end) {
            for (auto& p : queue.take_paths()) {
                got.push_back(std::move(p));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return got;
    }
    fs::path dir_;
};

// The listener runs on its own thread; closing the socket ends it.
struct Listener {
    std::shared_ptr<OpenRequestQueue> queue = std::make_shared<OpenRequestQueue>();
    std::unique_ptr<ListeningSocket> socket;
    std::thread thread;
    explicit Listener(ListeningSocket s)
        : socket(std::make_unique<ListeningSocket>(std::move(s))) {
        thread = std::thread([this] { serve_open_requests(queue, *socket); });
    }
    ~Listener() {
        ::shutdown(socket->fd(), SHUT_RDWR);
        thread.join();
    }
};

void send_raw(const fs::path& path, const std::string& bytes) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

TEST_F(SingleInstance, FirstListensSecondHandsOverItsDocuments) {
    auto first = start_single_instance({}, false, dir_);
    ASSERT_TRUE(std::holds_alternative<Listening>(first));
    Listener listener(std::move(std::get<Listening>(first).socket));

    const auto second = start_single_instance({"/abs/a.pdf", "rel.pdf"}, false, dir_);
    EXPECT_TRUE(std::holds_alternative<HandedOver>(second));
    const auto paths = wait_for_paths(*listener.queue, 2);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], "/abs/a.pdf");
    EXPECT_EQ(paths[1], (fs::current_path() / "rel.pdf").string());
    EXPECT_TRUE(listener.queue->take_raise_requested());
}

TEST_F(SingleInstance, ASecondLaunchWithoutDocumentsStillRaisesTheWindow) {
    auto first = start_single_instance({}, false, dir_);
    ASSERT_TRUE(std::holds_alternative<Listening>(first));
    Listener listener(std::move(std::get<Listening>(first).socket));
    EXPECT_TRUE(std::holds_alternative<HandedOver>(start_single_instance({}, false, dir_)));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool raised = false;
    while (!raised && std::chrono::steady_clock::now() < end) {
        raised = listener.queue->take_raise_requested();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(raised);
}

TEST_F(SingleInstance, AStaleSocketFileIsRemovedAndBoundAgain) {
    {
        auto dead = single_instance_listen(dir_ / socket_file_name);
        ASSERT_TRUE(dead.has_value()) << dead.error();
    } // closed: the file stays, nobody listens
    ASSERT_TRUE(fs::exists(dir_ / socket_file_name));
    auto next = start_single_instance({"/x.pdf"}, false, dir_);
    EXPECT_TRUE(std::holds_alternative<Listening>(next));
}

TEST_F(SingleInstance, ARelaunchTakesTheSocketOverEvenFromALiveListener) {
    auto first = start_single_instance({}, false, dir_);
    ASSERT_TRUE(std::holds_alternative<Listening>(first));
    auto relaunch = start_single_instance({"/ignored.pdf"}, true, dir_);
    ASSERT_TRUE(std::holds_alternative<Listening>(relaunch));
    Listener listener(std::move(std::get<Listening>(relaunch).socket));
    EXPECT_TRUE(std::holds_alternative<HandedOver>(start_single_instance({"/b.pdf"}, false, dir_)));
    EXPECT_EQ(wait_for_paths(*listener.queue, 1), (std::vector<std::string>{"/b.pdf"}));
}

TEST_F(SingleInstance, NoRuntimeFolderMeansNoListener) {
    EXPECT_TRUE(std::holds_alternative<NoListener>(start_single_instance({}, false, std::nullopt)));
    EXPECT_TRUE(std::holds_alternative<NoListener>(start_single_instance({}, true, std::nullopt)));
}

TEST_F(SingleInstance, APathTooLongForASocketGivesNoListener) {
    const fs::path deep = dir_ / std::string(120, 'd');
    fs::create_directories(deep);
    EXPECT_TRUE(std::holds_alternative<NoListener>(start_single_instance({}, false, deep)));
}

TEST_F(SingleInstance, BadMessagesChangeNothingAndTheListenerGoesOn) {
    auto first = start_single_instance({}, false, dir_);
    ASSERT_TRUE(std::holds_alternative<Listening>(first));
    Listener listener(std::move(std::get<Listening>(first).socket));
    const fs::path location = dir_ / socket_file_name;
    send_raw(location, "QUORVANE-OUVRIR-0\n");
    send_raw(location, std::string(open_message_header) + std::string("\x0a\0\0\0", 4) + "short");
    send_raw(location, build_open_message({"/good.pdf"}));
    EXPECT_EQ(wait_for_paths(*listener.queue, 1), (std::vector<std::string>{"/good.pdf"}));
}

TEST_F(SingleInstance, RuntimeFolderMustBeAnAbsoluteExistingFolder) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string restore = saved ? saved : "";
    struct Case {
        std::string value;
        bool usable;
    };
    const Case cases[] = {
        {dir_.string(), true},
        {"", false},
        {"relative", false},
        {(dir_ / "absent").string(), false}};
    for (const auto& c : cases) {
        setenv("XDG_RUNTIME_DIR", c.value.c_str(), 1);
        EXPECT_EQ(user_runtime_dir().has_value(), c.usable) << c.value;
    }
    if (saved) {
        setenv("XDG_RUNTIME_DIR", restore.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

} // namespace
} // namespace quorvane::app::open_requests
