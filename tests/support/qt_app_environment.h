#pragma once

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace rovan::test {

// One QApplication for the whole test program (fonts and widgets need it); register with
// ::testing::AddGlobalTestEnvironment(new QtAppEnvironment) at namespace scope.
class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            app_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[20] = "rovan_display_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

} // namespace rovan::test
