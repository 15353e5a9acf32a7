/*
 * Decodes picture bytes and keeps the results by name for drawing. Load decodes small bodies at
 * once and queues large ones on a Worker, but either way posts the outcome to the World's
 * dispatcher. Only that posted step stores the picture and calls done, so entries_ is never
 * touched by the worker thread and needs no lock.
 */
#include "engine/ui/RuntimePictures.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/scene/World.h"

namespace Engine {

// One thread that decodes in turn; stopping drops what has not started.
class RuntimePictures::Worker {
public:
    // The lock must be released before the join, as Run needs it to see the flag. The join waits
    // for a job already running.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    void Add(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            // The thread starts with the first job and then serves all later ones.
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // Tested before the queue, so jobs still waiting are dropped and their done is
                // never called.
                if (stopping_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the mutex released, so Add does not wait for a decode.
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

RuntimePictures& RuntimePictures::Of(World& world) {
    return world.Statics<RuntimePictures>();
}

RuntimePictures::RuntimePictures() = default;
// The worker goes first: a decode still running must not post to a World
// whose pictures are gone (the World's queue outlives its statics but is not
// delivered any more).
RuntimePictures::~RuntimePictures() { worker_.reset(); }

void RuntimePictures::Load(World& world, const std::string& name, std::string bytes, int minSide,
                           std::function<void(bool)> done) {
    Dispatcher* dispatcher = &world.dispatcher;
    Log* log = &world.log;
    // Read before bytes is moved into the lambda, which leaves the string without its contents.
    const size_t size = bytes.size();
    auto decode = [this, dispatcher, log, name, minSide, done = std::move(done),
                   bytes = std::move(bytes)]() mutable {
        std::string why;
        std::optional<Pixels> pixels = PictureDecoder::Decode(bytes, kMaxSide, &why);
        if (pixels && (pixels->width < minSide || pixels->height < minSide)) {
            why = "smaller than " + std::to_string(minSide) + " pixels";
            pixels.reset();
        }
        dispatcher->Post([this, log, name, why, done = std::move(done),
                          pixels = std::move(pixels)]() mutable {
            if (pixels)
                Put(name, std::move(*pixels));
            else
                log->Warning("picture '" + name + "' not shown: " + why);
            // Moving the pixels out does not empty the optional, so has_value still tells success.
            if (done) done(pixels.has_value());
        });
    };
    // A body of exactly 49152 bytes is still decoded here, one byte more goes to the worker. A
    // small picture can therefore arrive before a large one requested earlier.
    if (size <= kDecodeAsideBytes) return decode();
    if (!worker_) worker_ = std::make_unique<Worker>();
    worker_->Add(std::move(decode));
}

void RuntimePictures::Put(const std::string& name, Pixels pixels) {
    // One counter serves all names, so a picture removed and put again gets a new version too.
    // Holders of the former shared pointer keep their pixels.
    entries_[name] = Entry{std::make_shared<const Pixels>(std::move(pixels)), nextVersion_++};
}

void RuntimePictures::Remove(const std::string& name) { entries_.erase(name); }

// The pointer stays valid until that name is removed; a later Put overwrites the entry in place.
const RuntimePictures::Entry* RuntimePictures::Find(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace Engine
