#pragma once

// One QApplication for a whole widget test program. Register it once, at namespace scope
// in one source file of the test:
//   [[maybe_unused]] auto* const qtApp =
//       ::testing::AddGlobalTestEnvironment(new rovan::test::QtApplication);

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace rovan::test {

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr)
            app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "rovan_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace rovan::test
