/*
 * Ties each task number to a table row that holds the loading stage it needs, its need for a whole
 * level, its file step and its closing step. A file step works on one file and returns a number
 * for the run's count; a closing step reads what the run has collected, so it belongs after the
 * last file. FindTaskRow finds the row by binary search, which relies on the order checked at
 * compile time.
 */
#include "tasks/TaskTable.h"

#include "model/GameData.h"
#include "model/TemplateFactory.h"
#include "support/Messages.h"
#include "tasks/CatalogueReports.h"
#include "tasks/FileInfo.h"
#include "tasks/ImageTasks.h"
#include "tasks/InstanceExport.h"
#include "tasks/InstanceList.h"
#include "tasks/RawTables.h"
#include "tasks/TemplateList.h"

#include <algorithm>
#include <iostream>

namespace {

// The file steps: each hands its task what it reads from the run.
int FileInfoStep(TaskRun&, GameData& data)
{
    // Turns success into a count of one report, so that the run's count is the number of files
    // reported.
    return printFileInfo(data) ? 1 : 0;
}

int InstanceListStep(TaskRun& run, GameData& data)
{
    return listInstances(data, run.filter, run.list);
}

int RawTablesStep(TaskRun& run, GameData& data)
{
    return printRawTables(data, run.filter) ? 1 : 0;
}

// Counts the file as read.
int TemplateListStep(TaskRun& run, GameData& data)
{
    // Adds to the tag map shared by all files of the run. The result is 1 even when the filter
    // matches nothing, because this task counts files and not matches.
    collectTemplates(data, run.filter, run.templateTags);
    return 1;
}

int OnixExportStep(TaskRun& run, GameData& data)
{
    return exportBinary(data, run.destination, true, run.outputName, run.filter);
}

int PngExportStep(TaskRun& run, GameData& data)
{
    return exportGraphics(data, run.destination, run.outputName, run.filter);
}

int DisplayStep(TaskRun& run, GameData& data)
{
    return displayInstances(data, run.terminalKind, run.displayScale, run.filter);
}

// The closing steps.
void ComplianceReport(TaskRun&)
{
    catalogue::printCompliance(DefaultFactoryTables());
}

void KnowledgeReport(TaskRun& run)
{
    // False means that no template fitted the filter, which is reported as an error here.
    if (!catalogue::printKnowledge(DefaultFactoryTables(), run.filter))
        ReportError("Failed to find any certified templates with the specified tag.");
}

void FlagNamesReport(TaskRun&)
{
    catalogue::printFlagNames(DefaultFactoryTables());
}

void TypeCodeNamesReport(TaskRun&)
{
    catalogue::printTypeCodeNames(DefaultFactoryTables());
}

void TemplateListReport(TaskRun& run)
{
    // The count is the number of files read, as TemplateListStep returns 1 for each.
    printTemplateList(run.templateTags, run.count);
}

// When no file reached its instances, the loading messages have already said why nothing was
// found.
void ReportNoMatches(TaskRun& run)
{
    // An empty result is mentioned only if a filter was given and at least one file got as far as
    // its instances.
    if (run.filter.filterGiven && run.count == 0 && run.filesWithInstances > 0)
        std::cout << "Failed to find any instances with the specified filter(s).\n";
}

constexpr int32_t kNoFiles = GameData::kNotOpened;
constexpr int32_t kOpened = GameData::kOpened;
constexpr int32_t kTables = GameData::kTemplateDescriptorsRead;
constexpr int32_t kInstances = GameData::kInstancesCreated;
using enum LevelFilter;

// A new task needs a row at the place its number gives it. The catalogue tasks open no files and
// so have no file step, only a closing one. TaskId::None has no row.
constexpr TaskRow kTaskRows[] = {
    // task                  stage       a whole level         separated  file step         closing step
    {TaskId::Compliance,     kNoFiles,   NotNeeded,            false,     nullptr,          ComplianceReport},
    {TaskId::Knowledge,      kNoFiles,   NotNeeded,            false,     nullptr,          KnowledgeReport},
    {TaskId::Flags,          kNoFiles,   NotNeeded,            false,     nullptr,          FlagNamesReport},
    {TaskId::TypeCodes,      kNoFiles,   NotNeeded,            false,     nullptr,          TypeCodeNamesReport},
    {TaskId::Info,           kOpened,    NotNeeded,            true,      FileInfoStep,     nullptr},
    {TaskId::List,           kInstances, NeededToListFields,   true,      InstanceListStep, ReportNoMatches},
    {TaskId::RawTables,      kTables,    NotNeeded,            true,      RawTablesStep,    nullptr},
    {TaskId::TemplateList,   kTables,    NotNeeded,            false,     TemplateListStep, TemplateListReport},
    {TaskId::ExportOnix,     kInstances, Needed,               false,     OnixExportStep,   ReportNoMatches},
    {TaskId::ExportPng,      kInstances, Needed,               false,     PngExportStep,    ReportNoMatches},
    {TaskId::Display,        kInstances, Needed,               false,     DisplayStep,      ReportNoMatches},
};

constexpr bool RowsAreInTaskOrder()
{
    // Equal neighbours fail as well, so no task can have two rows.
    for (size_t i = 1; i < std::size(kTaskRows); ++i)
        if (kTaskRows[i - 1].task >= kTaskRows[i].task)
            return false;
    return true;
}
static_assert(RowsAreInTaskOrder(), "task rows must be sorted by task number for the binary search");

} // namespace

const TaskRow* FindTaskRow(TaskId task)
{
    const auto* row = std::lower_bound(std::begin(kTaskRows), std::end(kTaskRows), task,
                                       [](const TaskRow& r, TaskId t) { return r.task < t; });
    // The search gives the first row whose task is not below the wanted one, which may be another
    // task's row or the end. TaskId::None lands on the Compliance row, differs from it and gives
    // null. The end must be ruled out before the row is read.
    return row != std::end(kTaskRows) && row->task == task ? row : nullptr;
}
