#ifndef KESKINMODELROLE_H
#define KESKINMODELROLE_H

// The data roles of the skin list (KcSkinModel), one per catalogue field;
// 38 is not answered.
enum KeSkinModelRole {
    SkinModelRoleName = 33,
    SkinModelRoleIndex = 34,
    SkinModelRoleScreenshot = 35,
    SkinModelRoleVersion = 36,
    SkinModelRoleType = 37,
    SkinModelRolePath = 39,
    SkinModelRoleAuthor = 40,
    SkinModelRoleCurrent = 41
};

#endif // KESKINMODELROLE_H
