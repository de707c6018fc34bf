// The create functions that the factory tables name, one per template class. Each class defines
// its own beside its members; the tables need only these declarations, not the classes.
#pragma once

#include <memory>
#include <string>

// Naming the class is enough, because a declared return type may be a std::unique_ptr to an
// incomplete type. Code that calls one of these functions and lets the result be destroyed needs
// the full definition of Template, since the default deleter does not compile for an incomplete
// type.
class Template;

// All these functions share one signature, so their addresses fit a single function pointer type
// and one table can hold them side by side. A change to the parameters must therefore be made to
// all of them together, or the odd one no longer fits. Returning a std::unique_ptr hands ownership
// of the new object to the caller, and the name is passed by reference without a copy.
std::unique_ptr<Template> createTemplateBINA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateBINA_OBJC(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateBINA_OBJC_CHAR(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateBINA_OBJC_CMBT(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateBINA_OBJC_MELE(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateBINA_PAR3(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateCBPI(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateCBPM(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateIDXA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateM3GM(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateONCC(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateONCP(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateONCV(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateONIA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplatePNTA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateSNDD(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRAC(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRAM(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRAS(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRBS(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRCM(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRGA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRIA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRMA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRSC(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTRTA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTSFF(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTSFL(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTSFT(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTSGA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTXAN(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTXCA(const std::string& instanceName, int formatVersion);
std::unique_ptr<Template> createTemplateTXMP(const std::string& instanceName, int formatVersion);
// A further create function takes the same form, in the global namespace. A definition with other
// parameters, or inside a namespace, is a different function to C++: the declaration still
// compiles, and the mismatch appears only when something that uses it is linked.
std::unique_ptr<Template> createTemplateVCRA(const std::string& instanceName, int formatVersion);
