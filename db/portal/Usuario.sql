-- Memberships of the portal's users in the portal's groups: one row per user and group, with the
-- member's permission in the group (a number kept as text; not 0 means the member has rights).
CREATE TABLE Usuario (
    UserID INT NOT NULL,
    GroupID INT NOT NULL,
    UserPermission VARCHAR(10) NULL
);

CREATE INDEX IX_Usuario_UserID ON Usuario (UserID);
