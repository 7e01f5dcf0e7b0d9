#pragma once
// A project with two records of every kind, every field the data file carries set to a
// distinct, non-default value (datafile/project_filler.h), the calculators' records and two
// pseudo-components too; index references stay inside the arrays. Declared apart from the
// records, so that a test that only fills a project is not rebuilt when a record gains a field.

namespace nolv::test {

void FillProject(int seed);

}  // namespace nolv::test
