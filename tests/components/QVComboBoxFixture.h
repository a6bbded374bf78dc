#pragma once

#include "QVComboBox.h"
#include "TForm.h"

#include <gtest/gtest.h>

#include <memory>

// A value-list combo box on a blank form.
class QVComboBoxFixture : public ::testing::Test {
protected:
    QVComboBoxFixture() : form(new TForm(nullptr)), box(new TQVComboBox(form.get())) {
        box->SetName("QVComboBox");
        box->SetParent(form.get());
    }

    void Fill(const std::vector<String>& entries, const std::vector<String>& values) {
        for (const String& e : entries)
            box->Items()->Add(e);
        for (const String& v : values)
            box->ValueList()->Add(v);
    }
    void FillSamples() { Fill(SampleEntries(), SampleValues()); }
    std::vector<String> Entries() { return box->Items()->ToVector(); }
    std::vector<String> Values() { return box->ValueList()->ToVector(); }

    static std::vector<String> SampleEntries() {
        return {"Barns", "Arnold", "Zorro", "Smith", "Marshall", "Coffee", "Yamamoto"};
    }
    static std::vector<String> SampleValues() {
        return {"22000", "15000", "25000", "34000", "18000", "48000", "15000"};
    }

    std::unique_ptr<TForm> form;
    TQVComboBox* box;
};
