// SPDX-License-Identifier: MIT
#pragma once

#include "ControlOnForm.h"
#include "Samples.h"
#include <qvcombobox/QVComboBox.h>
#include <qvcombobox/TForm.h>

#include <gtest/gtest.h>

#include <memory>

// A value-list combo box on a blank form.
class QVComboBoxFixture : public ControlOnForm<qv::TQVComboBox> {
protected:
    QVComboBoxFixture() : ControlOnForm("QVComboBox") {}

    // Appends to what the lists already hold; it does not clear them. The two may differ in
    // length, which several tests rely on.
    void Fill(const std::vector<qv::String>& entries, const std::vector<qv::String>& values) {
        for (const qv::String& e : entries)
            box->Items()->Add(e);
        for (const qv::String& v : values)
            box->ValueList()->Add(v);
    }
    // Seven entries with seven values; calling it again adds a second set.
    void FillSamples() { Fill(SampleEntries(), SampleValues()); }
    std::vector<qv::String> Entries() { return box->Items()->ToVector(); }
    std::vector<qv::String> Values() { return box->ValueList()->ToVector(); }

    // Another name for the control that the base class holds, so it must not be deleted through
    // this pointer.
    qv::TQVComboBox* const box = control;
};
